<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pl_PL">
<context>
    <name>Raporty</name>
    <message>
        <source>Nie można zapisać raportu %1:<byte value="xd"/>
%2</source>
        <translation>Cannot save the report %1:<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>Raporty</source>
        <translation>Reports</translation>
    </message>
</context>
<context>
    <name>RunWindow</name>
    <message>
        <source>Nie można uruchomić programu. %1</source>
        <translation>The program cannot start. %1</translation>
    </message>
    <message>
        <source>Brak ekranu: użyj trybu bez okien, np. --run-due</source>
        <translation>No display: use the headless mode, e.g. --run-due</translation>
    </message>
</context>
<context>
    <name>TAktualizacje</name>
    <message>
        <source>Dostępna jest nowa (</source>
        <translation>A new version (</translation>
    </message>
    <message>
        <source>) wersja programu. <byte value="xd"/>
Czy chcesz ją pobrać?</source>
        <translation>) of the program is available. <byte value="xd"/>
Do you want to download it?</translation>
    </message>
    <message>
        <source>Nowe aktualizacje</source>
        <translation>New updates</translation>
    </message>
    <message>
        <source>Pobieranie pliku: </source>
        <translation>Downloading file: </translation>
    </message>
    <message>
        <source>Nowa wersja programu została pobrana do folderu:<byte value="xd"/>
</source>
        <translation>The new version of the program has been downloaded to the folder:<byte value="xd"/>
</translation>
    </message>
    <message>
        <source><byte value="xd"/>
Program nie ma klucza do sprawdzenia jej podpisu, dlatego nie uruchomi jej sam. Zainstaluj ją ręcznie.</source>
        <translation><byte value="xd"/>
The program has no key to check its signature, so it will not start it by itself. Install it manually.</translation>
    </message>
    <message>
        <source><byte value="xd"/>
Pobrany plik został usunięty i nie zostanie uruchomiony.</source>
        <translation><byte value="xd"/>
The downloaded file has been deleted and will not be started.</translation>
    </message>
    <message>
        <source>Nie udało się pobrać podpisu aktualizacji.</source>
        <translation>The signature of the update could not be downloaded.</translation>
    </message>
    <message>
        <source>Klucz publiczny aktualizacji (UpdatePublicKey w config.ini) jest nieprawidłowy.</source>
        <translation>The public key for updates (UpdatePublicKey in config.ini) is not valid.</translation>
    </message>
    <message>
        <source>Nie można odczytać pobranego pliku.</source>
        <translation>Cannot read the downloaded file.</translation>
    </message>
    <message>
        <source>Podpis pobranej aktualizacji jest nieprawidłowy.</source>
        <translation>The signature of the downloaded update is not valid.</translation>
    </message>
    <message>
        <source>Nie można uruchomić pliku:<byte value="xd"/>
</source>
        <translation>Cannot start the file:<byte value="xd"/>
</translation>
    </message>
</context>
<context>
    <name>TAplikacja</name>
    <message>
        <source>Nie można zapisywać w bazie danych %1: brak prawa zapisu do pliku lub jego folderu.</source>
        <translation>Cannot write to the database %1: no right to write the file or its folder.</translation>
    </message>
    <message>
        <source>Baza danych %1 leży w folderze programu, do którego nie można pisać. Nadaj prawo zapisu do folderu %2 (albo przenieś folder data do %3).</source>
        <translation>The database %1 lies in the program folder, which cannot be written. Allow writing to the folder %2 (or move the data folder to %3).</translation>
    </message>
    <message>
        <source>Ustawienie Tolerance=%1 w pliku %2 jest ujemne; dozwolone są liczby godzin od 0 do 24</source>
        <translation>The setting Tolerance=%1 in the file %2 is negative; whole hours from 0 to 24 are allowed</translation>
    </message>
    <message>
        <source>Nie można odnaleźć bazy danych!</source>
        <translation>Cannot find the database!</translation>
    </message>
    <message>
        <source>Nie można utworzyć folderu danych %1</source>
        <translation>Cannot create the data folder %1</translation>
    </message>
</context>
<context>
    <name>TAutostart</name>
    <message>
        <source>Nie można utworzyć folderu %1</source>
        <translation>Cannot create the folder %1</translation>
    </message>
</context>
<context>
    <name>TCzasPozostaly</name>
    <message>
        <source>%1 dni %2 h</source>
        <translation>%1 days %2 h</translation>
    </message>
    <message>
        <source>%1 dzień %2 h</source>
        <translation>%1 day %2 h</translation>
    </message>
</context>
<context>
    <name>TDialogListy</name>
    <message>
        <source>&amp;Anuluj</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>TDostep</name>
    <message>
        <source>Wprowadzone hasło jest nieprawidłowe!</source>
        <translation>The password you entered is wrong!</translation>
    </message>
</context>
<context>
    <name>TGospodarzKonsoli</name>
    <message>
        <source>Komunikat: %1</source>
        <translation>Message: %1</translation>
    </message>
    <message>
        <source>%1: %2% (%3/%4 plików) %5</source>
        <translation>%1: %2% (%3/%4 files) %5</translation>
    </message>
    <message>
        <source>, %1/s, zostało %2:%3</source>
        <translation>, %1/s, %2:%3 left</translation>
    </message>
</context>
<context>
    <name>THistoriaModel</name>
    <message>
        <source>Pozytywny</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>Negatywny</source>
        <translation>Failure</translation>
    </message>
    <message>
        <source>Nazwa</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Data operacji</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Wynik</source>
        <translation>Result</translation>
    </message>
</context>
<context>
    <name>TIniFile</name>
    <message>
        <source>Nie można odczytać pliku %1: to dowiązanie symboliczne do %2, którego nie ma</source>
        <translation>Cannot read the file %1: it is a symbolic link to %2, which does not exist</translation>
    </message>
    <message>
        <source>Nie można odczytać pliku %1: jego początek wygląda na zaszyfrowany, a pliku nie da się odszyfrować (pierwsze znaki pliku tekstowego nie mogą być np. znacznikiem BOM ani średnikiem)</source>
        <translation>Cannot read the file %1: its beginning looks encrypted, and the file cannot be decrypted (the first characters of a text file must not be, for example, a BOM or a semicolon)</translation>
    </message>
</context>
<context>
    <name>TKody</name>
    <message>
        <source>Nic nie rób</source>
        <translation>Do nothing</translation>
    </message>
    <message>
        <source>Zadanie puste</source>
        <translation>Empty task</translation>
    </message>
    <message>
        <source>Kopiuj katalog</source>
        <translation>Copy folder</translation>
    </message>
    <message>
        <source>Kopiowanie</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Kompresuj katalog</source>
        <translation>Compress folder</translation>
    </message>
    <message>
        <source>Kompresja</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>Przenieś katalog</source>
        <translation>Move folder</translation>
    </message>
    <message>
        <source>Przenoszenie</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Przenieś zawartość katalogu</source>
        <translation>Move folder contents</translation>
    </message>
    <message>
        <source>Wykonaj kod wsadowy</source>
        <translation>Run batch code</translation>
    </message>
    <message>
        <source>Wykonaj kod</source>
        <translation>Run code</translation>
    </message>
    <message>
        <source>Wywołaj adres URL (w tle)</source>
        <translation>Call URL (in background)</translation>
    </message>
    <message>
        <source>Kompresuj pliki wg rozszerzenia</source>
        <translation>Compress files by extension</translation>
    </message>
    <message>
        <source>Kompresja wg rozszerzenia</source>
        <translation>Compression by extension</translation>
    </message>
    <message>
        <source>Wyświetl komunikat</source>
        <translation>Show message</translation>
    </message>
    <message>
        <source>Komunikat</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Uruchom</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Zamknij system</source>
        <translation>Shut down</translation>
    </message>
    <message>
        <source>Uśpij system</source>
        <translation>Sleep</translation>
    </message>
    <message>
        <source>Zahibernuj system</source>
        <translation>Hibernate</translation>
    </message>
    <message>
        <source>Wyloguj użytkownika</source>
        <translation>Log off</translation>
    </message>
    <message>
        <source>Uruchom ponownie komputer</source>
        <translation>Restart computer</translation>
    </message>
    <message>
        <source>Uruchom ponownie</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>Bez powtarzania</source>
        <translation>Once</translation>
    </message>
    <message>
        <source>Codziennie</source>
        <translation>Daily</translation>
    </message>
    <message>
        <source>Co dwa dni</source>
        <translation>Every two days</translation>
    </message>
    <message>
        <source>Co trzy dni</source>
        <translation>Every three days</translation>
    </message>
    <message>
        <source>Co tydzień</source>
        <translation>Weekly</translation>
    </message>
    <message>
        <source>Co dwa tygodnie</source>
        <translation>Every two weeks</translation>
    </message>
    <message>
        <source>Co miesiąc</source>
        <translation>Monthly</translation>
    </message>
    <message>
        <source>Co rok</source>
        <translation>Yearly</translation>
    </message>
    <message>
        <source>Co 5 minut</source>
        <translation>Every 5 minutes</translation>
    </message>
    <message>
        <source>Co 15 minut</source>
        <translation>Every 15 minutes</translation>
    </message>
    <message>
        <source>Co 30 minut</source>
        <translation>Every 30 minutes</translation>
    </message>
    <message>
        <source>Co godzinę</source>
        <translation>Hourly</translation>
    </message>
    <message>
        <source>Co 2 godziny</source>
        <translation>Every 2 hours</translation>
    </message>
    <message>
        <source>Co 3 godziny</source>
        <translation>Every 3 hours</translation>
    </message>
    <message>
        <source>Co 4 godziny</source>
        <translation>Every 4 hours</translation>
    </message>
    <message>
        <source>Co 8 godzin</source>
        <translation>Every 8 hours</translation>
    </message>
    <message>
        <source>Co 12 godzin</source>
        <translation>Every 12 hours</translation>
    </message>
    <message>
        <source>Oczekuje</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <source>W trakcie</source>
        <translation>Running</translation>
    </message>
    <message>
        <source>Wykonano</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Nie zakończono</source>
        <translation>Not finished</translation>
    </message>
    <message>
        <source>Pominięto</source>
        <translation>Skipped</translation>
    </message>
    <message>
        <source>Przesuń termin</source>
        <translation>Move the date</translation>
    </message>
    <message>
        <source>Wykonaj raz</source>
        <translation>Run once</translation>
    </message>
    <message>
        <source>Nie zmieniaj</source>
        <translation>Leave as is</translation>
    </message>
    <message>
        <source>nieważne</source>
        <translation>any age</translation>
    </message>
    <message>
        <source>5 min</source>
        <translation>5 min</translation>
    </message>
    <message>
        <source>10 min</source>
        <translation>10 min</translation>
    </message>
    <message>
        <source>15 min</source>
        <translation>15 min</translation>
    </message>
    <message>
        <source>30 min</source>
        <translation>30 min</translation>
    </message>
    <message>
        <source>1 godzinę</source>
        <translation>1 hour</translation>
    </message>
    <message>
        <source>2 godziny</source>
        <translation>2 hours</translation>
    </message>
    <message>
        <source>3 godziny</source>
        <translation>3 hours</translation>
    </message>
    <message>
        <source>5 godzin</source>
        <translation>5 hours</translation>
    </message>
    <message>
        <source>6 godzin</source>
        <translation>6 hours</translation>
    </message>
    <message>
        <source>12 godzin</source>
        <translation>12 hours</translation>
    </message>
    <message>
        <source>24 godziny</source>
        <translation>24 hours</translation>
    </message>
    <message>
        <source>48 godzin</source>
        <translation>48 hours</translation>
    </message>
    <message>
        <source>4 dni</source>
        <translation>4 days</translation>
    </message>
    <message>
        <source>7 dni</source>
        <translation>7 days</translation>
    </message>
    <message>
        <source>14 dni</source>
        <translation>14 days</translation>
    </message>
    <message>
        <source>21 dni</source>
        <translation>21 days</translation>
    </message>
    <message>
        <source>28 dni</source>
        <translation>28 days</translation>
    </message>
    <message>
        <source>30 dni</source>
        <translation>30 days</translation>
    </message>
</context>
<context>
    <name>TKopiaPozaKomputerem</name>
    <message>
        <source>Kopia poza komputerem</source>
        <translation>Copy off this computer</translation>
    </message>
    <message>
        <source>sftp://kopie@nas/kopie, webdavs://chmura/…, s3://kubeł/prefiks, rclone:zdalny:ścieżka</source>
        <translation>sftp://backup@nas/backups, webdavs://cloud/…, s3://bucket/prefix, rclone:remote:path</translation>
    </message>
    <message>
        <source>Adres:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>login (WebDAV) lub klucz dostępu (S3)</source>
        <translation>login (WebDAV) or access key (S3)</translation>
    </message>
    <message>
        <source>Użytkownik:</source>
        <translation>User:</translation>
    </message>
    <message>
        <source>Hasło:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>adres usługi S3, np. https://minio.biuro:9000</source>
        <translation>S3 service address, e.g. https://minio.office:9000</translation>
    </message>
    <message>
        <source>Kubeł w ścieżce</source>
        <translation>Bucket in the path</translation>
    </message>
    <message>
        <source>Usługa S3:</source>
        <translation>S3 service:</translation>
    </message>
    <message>
        <source>własny certyfikat CA (opcjonalnie)</source>
        <translation>private CA certificate (optional)</translation>
    </message>
    <message>
        <source>Plik CA:</source>
        <translation>CA file:</translation>
    </message>
    <message>
        <source>jak na dysku</source>
        <translation>as on the disk</translation>
    </message>
    <message>
        <source>0: nigdy nie usuwaj na serwerze (konto tylko do zapisu)</source>
        <translation>0: never delete on the server (write-only account)</translation>
    </message>
    <message>
        <source>Sprawdź połączenie</source>
        <translation>Test the connection</translation>
    </message>
    <message>
        <source>Zachowaj na serwerze:</source>
        <translation>Keep on the server:</translation>
    </message>
    <message>
        <source>jak na dysku (%1)</source>
        <translation>as on the disk (%1)</translation>
    </message>
    <message>
        <source>(zapisane; wpisz, aby zmienić)</source>
        <translation>(saved; type to change)</translation>
    </message>
    <message>
        <source>Podaj adres serwera kopii poza komputerem albo wyłącz tę kopię.</source>
        <translation>Enter the server address of the copy off this computer or turn the copy off.</translation>
    </message>
    <message>
        <source>Łączenie z serwerem…</source>
        <translation>Connecting to the server…</translation>
    </message>
    <message>
        <source>Serwer %1 przedstawił nieznany klucz:

%2

Zaufać temu kluczowi? Porównaj go z kluczem podanym przez administratora serwera.</source>
        <translation>The server %1 showed an unknown key:

%2

Trust this key? Compare it with the key given by the server&apos;s administrator.</translation>
    </message>
    <message>
        <source>Klucz serwera zapamiętany; sprawdzam ponownie…</source>
        <translation>Server key remembered; testing again…</translation>
    </message>
    <message>
        <source>Błąd: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>Połączenie działa. %1</source>
        <translation>The connection works. %1</translation>
    </message>
    <message>
        <source>Klucz serwera: %1</source>
        <translation>Server key: %1</translation>
    </message>
</context>
<context>
    <name>TLiniaPolecen</name>
    <message>
        <source>%1 %2: tryb bez okien</source>
        <translation>%1 %2: headless mode</translation>
    </message>
    <message>
        <source>Użycie: %1 POLECENIE [OPCJE]</source>
        <translation>Usage: %1 COMMAND [OPTIONS]</translation>
    </message>
    <message>
        <source>Polecenia:</source>
        <translation>Commands:</translation>
    </message>
    <message>
        <source>  --run-due           wykonuje zadania, których termin nadszedł (jak harmonogram programu)</source>
        <translation>  --run-due           runs the tasks whose time has come (as the program&apos;s schedule does)</translation>
    </message>
    <message>
        <source>  --run ID            wykonuje natychmiast zadanie o numerze ID</source>
        <translation>  --run ID            runs the task number ID at once</translation>
    </message>
    <message>
        <source>  --list              wypisuje zadania tej instalacji</source>
        <translation>  --list              lists the tasks of this installation</translation>
    </message>
    <message>
        <source>  --history           wypisuje historię wykonań, od najnowszych</source>
        <translation>  --history           lists the history of runs, newest first</translation>
    </message>
    <message>
        <source>  --info              wypisuje wersję, foldery, bazę danych, plik ustawień i IDSYSTEMU</source>
        <translation>  --info              prints the version, folders, database, settings file and IDSYSTEMU</translation>
    </message>
    <message>
        <source>  --export PLIK       zapisuje zadania tej instalacji do pliku JSON</source>
        <translation>  --export FILE       saves the tasks of this installation to a JSON file</translation>
    </message>
    <message>
        <source>  --import PLIK       dodaje zadania z pliku JSON (wszystkie albo żadne)</source>
        <translation>  --import FILE       adds the tasks of a JSON file (all of them or none)</translation>
    </message>
    <message>
        <source>  --verify [ID...]    sprawdza archiwa zadań kompresji o numerach ID (bez numerów: wszystkich)</source>
        <translation>  --verify [ID...]    checks the archives of the compression tasks ID (without numbers: of all of them)</translation>
    </message>
    <message>
        <source>  --backups ID        wypisuje kopie zadania ID: datę, rodzaj, rozmiar, liczbę plików</source>
        <translation>  --backups ID        lists the backups of the task ID: date, kind, size, number of files</translation>
    </message>
    <message>
        <source>  --ls ID --at KIEDY [ŚCIEŻKA]  wypisuje zawartość kopii (KIEDY: data kopii albo latest)</source>
        <translation>  --ls ID --at WHEN [PATH]  lists the contents of a backup (WHEN: the backup&apos;s date or latest)</translation>
    </message>
    <message>
        <source>  --find ID WZORZEC   szuka nazw (*, ?) we wszystkich kopiach zadania ID</source>
        <translation>  --find ID PATTERN   searches names (*, ?) in all backups of the task ID</translation>
    </message>
    <message>
        <source>  --restore ID --at KIEDY --to FOLDER [ŚCIEŻKA...]  przywraca pliki kopii (wszystkie,
                      gdy nie podano ścieżek) do folderu FOLDER</source>
        <translation>  --restore ID --at WHEN --to FOLDER [PATH...]  restores the files of a backup (all of them
                      when no path is given) into the folder FOLDER</translation>
    </message>
    <message>
        <source>  -h, --help          wypisuje ten opis</source>
        <translation>  -h, --help          prints this description</translation>
    </message>
    <message>
        <source>  --version           wypisuje wersję programu</source>
        <translation>  --version           prints the program&apos;s version</translation>
    </message>
    <message>
        <source>Opcje:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>  --postep            (z --run, --run-due) wypisuje postęp kopiowania i kompresji</source>
        <translation>  --postep            (with --run, --run-due) prints the progress of copying and compression</translation>
    </message>
    <message>
        <source>  --quiet             (z --run, --run-due) wypisuje tylko błędy, na standardowe wyjście błędów</source>
        <translation>  --quiet             (with --run, --run-due) prints errors only, to the standard error output</translation>
    </message>
    <message>
        <source>  --since DATA        (z --history) wykonania od dnia DATA (RRRR-MM-DD)</source>
        <translation>  --since DATE        (with --history) runs from the day DATE on (YYYY-MM-DD)</translation>
    </message>
    <message>
        <source>  --task ID           (z --history) wykonania zadania ID</source>
        <translation>  --task ID           (with --history) runs of the task ID</translation>
    </message>
    <message>
        <source>  --limit N           (z --history) najwyżej N najnowszych wykonań</source>
        <translation>  --limit N           (with --history) at most the N newest runs</translation>
    </message>
    <message>
        <source>  --keep-both         (z --restore, domyślnie) istniejący plik zostaje, przywrócony dostaje
                      nazwę „nazwa (przywrócone RRRR-MM-DD GG-MM-SS)”</source>
        <translation>  --keep-both         (with --restore, the default) an existing file stays, the restored one is
                      named “name (przywrócone YYYY-MM-DD HH-MM-SS)”</translation>
    </message>
    <message>
        <source>  --overwrite         (z --restore) zastępuje istniejące pliki</source>
        <translation>  --overwrite         (with --restore) replaces existing files</translation>
    </message>
    <message>
        <source>  --skip-existing     (z --restore) pomija istniejące pliki</source>
        <translation>  --skip-existing     (with --restore) leaves existing files as they are</translation>
    </message>
    <message>
        <source>Kody wyjścia: 0 wykonano, 1 błąd, 2 złe argumenty, 3 program okienkowy jest uruchomiony,
  4 wykonano z ostrzeżeniami (bez błędów),
  143/130/129 przerwano sygnałem SIGTERM/SIGINT/SIGHUP.</source>
        <translation>Exit codes: 0 done, 1 error, 2 wrong arguments, 3 the window program is running,
  4 done with warnings (no errors),
  143/130/129 stopped by the signal SIGTERM/SIGINT/SIGHUP.</translation>
    </message>
    <message>
        <source>PLIK</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>DATA</source>
        <translation>DATE</translation>
    </message>
    <message>
        <source>Opcja %1 wymaga wartości (%2).</source>
        <translation>The option %1 needs a value (%2).</translation>
    </message>
    <message>
        <source>Nieznana opcja: %1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>Nieoczekiwany argument: %1</source>
        <translation>Unexpected argument: %1</translation>
    </message>
    <message>
        <source>Brak polecenia.</source>
        <translation>No command given.</translation>
    </message>
    <message>
        <source>Podaj jedno polecenie, a nie kilka: %1</source>
        <translation>Give one command, not several: %1</translation>
    </message>
    <message>
        <source>Opcja --%1 podana więcej niż raz.</source>
        <translation>The option --%1 is given more than once.</translation>
    </message>
    <message>
        <source>Opcja --%1 działa tylko z %2.</source>
        <translation>The option --%1 works only with %2.</translation>
    </message>
    <message>
        <source>--run i --run-due</source>
        <translation>--run and --run-due</translation>
    </message>
    <message>
        <source>--run wymaga numeru zadania (liczby całkowitej), np. --run 12</source>
        <translation>--run needs a task number (a whole number), e.g. --run 12</translation>
    </message>
    <message>
        <source>Podaj nazwę pliku, np. --export zadania.json</source>
        <translation>Give a file name, e.g. --export tasks.json</translation>
    </message>
    <message>
        <source>--since wymaga daty RRRR-MM-DD, np. --since 2026-12-01</source>
        <translation>--since needs a date YYYY-MM-DD, e.g. --since 2026-12-01</translation>
    </message>
    <message>
        <source>--task wymaga numeru zadania (liczby całkowitej), np. --task 12</source>
        <translation>--task needs a task number (a whole number), e.g. --task 12</translation>
    </message>
    <message>
        <source>--limit wymaga liczby dodatniej, np. --limit 20</source>
        <translation>--limit needs a positive number, e.g. --limit 20</translation>
    </message>
    <message>
        <source>--verify przyjmuje numery zadań (liczby całkowite), nie: %1</source>
        <translation>--verify takes task numbers (whole numbers), not: %1</translation>
    </message>
    <message>
        <source>KIEDY</source>
        <translation>WHEN</translation>
    </message>
    <message>
        <source>FOLDER</source>
        <translation>FOLDER</translation>
    </message>
    <message>
        <source>--ls i --restore</source>
        <translation>--ls and --restore</translation>
    </message>
    <message>
        <source>--%1 wymaga numeru zadania (liczby całkowitej), np. --%1 12</source>
        <translation>--%1 needs a task number (a whole number), e.g. --%1 12</translation>
    </message>
    <message>
        <source>--%1 wymaga --at KIEDY (data kopii, jak wypisuje --backups, albo latest)</source>
        <translation>--%1 needs --at WHEN (a backup&apos;s date as --backups lists it, or latest)</translation>
    </message>
    <message>
        <source>--ls przyjmuje najwyżej jedną ścieżkę</source>
        <translation>--ls takes at most one path</translation>
    </message>
    <message>
        <source>--find wymaga jednego wzorca, np. --find 12 &apos;*.doc&apos;</source>
        <translation>--find needs one pattern, e.g. --find 12 &apos;*.doc&apos;</translation>
    </message>
    <message>
        <source>--restore wymaga --to FOLDER</source>
        <translation>--restore needs --to FOLDER</translation>
    </message>
    <message>
        <source>Podaj jedną z opcji --keep-both, --overwrite, --skip-existing</source>
        <translation>Give one of --keep-both, --overwrite, --skip-existing</translation>
    </message>
    <message>
        <source>--delete wymaga numerów zadań, np. --delete 12 14; „%1” nim nie jest</source>
        <translation>--delete needs task numbers, e.g. --delete 12 14; &quot;%1&quot; is not one</translation>
    </message>
    <message>
        <source>--delete wymaga numerów zadań, np. --delete 12 14</source>
        <translation>--delete needs task numbers, e.g. --delete 12 14</translation>
    </message>
    <message>
        <source>  --delete ID…        usuwa zadania o podanych numerach (ich historia zostaje)</source>
        <translation>  --delete ID…        deletes the tasks with these numbers (their history stays)</translation>
    </message>
    <message>
        <source>  --progress          to samo co --postep</source>
        <translation>  --progress          the same as --postep</translation>
    </message>
    <message>
        <source>  --json              (z --list, --history, --info, --verify, --check, --backups, --ls, --find)
                      jeden dokument JSON</source>
        <translation>  --json              (with --list, --history, --info, --verify, --check, --backups, --ls, --find)
                      one JSON document</translation>
    </message>
    <message>
        <source>Monitorowanie:</source>
        <translation>Monitoring:</translation>
    </message>
    <message>
        <source>  --check             stan zadań dla systemu monitorowania: jeden wiersz i kod wyjścia
                      0 OK, 1 WARNING, 2 CRITICAL, 3 UNKNOWN (z --json: każde zadanie)</source>
        <translation>  --check             the state of the tasks for a monitoring system: one line and an exit code
                      0 OK, 1 WARNING, 2 CRITICAL, 3 UNKNOWN (with --json: every task)</translation>
    </message>
    <message>
        <source>  --json              (z --run, --run-due) jeden obiekt JSON na wiersz po każdym zadaniu,
                      na końcu podsumowanie</source>
        <translation>  --json              (with --run, --run-due) one JSON object a line after each task,
                      a summary at the end</translation>
    </message>
    <message>
        <source>--list, --history, --info, --verify, --check, --backups, --ls, --find, --run i --run-due</source>
        <translation>--list, --history, --info, --verify, --check, --backups, --ls, --find, --run and --run-due</translation>
    </message>
</context>
<context>
    <name>TListaZadan</name>
    <message>
        <source>Eksp&amp;ortuj zadania…</source>
        <translation>Ex&amp;port tasks…</translation>
    </message>
    <message>
        <source>&amp;Importuj zadania…</source>
        <translation>&amp;Import tasks…</translation>
    </message>
    <message>
        <source>Eksportuj zadania</source>
        <translation>Export tasks</translation>
    </message>
    <message>
        <source>Importuj zadania</source>
        <translation>Import tasks</translation>
    </message>
    <message>
        <source>Zadania (*.json)</source>
        <translation>Tasks (*.json)</translation>
    </message>
    <message>
        <source>&amp;Wykonaj natychmiast</source>
        <translation>&amp;Run now</translation>
    </message>
    <message>
        <source>&amp;Przerwij zadanie</source>
        <translation>&amp;Stop task</translation>
    </message>
    <message>
        <source>&amp;Dodaj zadanie</source>
        <translation>&amp;Add task</translation>
    </message>
    <message>
        <source>&amp;Edytuj zadanie</source>
        <translation>&amp;Edit task</translation>
    </message>
    <message>
        <source>&amp;Usuń zadanie</source>
        <translation>&amp;Delete task</translation>
    </message>
    <message>
        <source>&amp;Zaznacz wszystko</source>
        <translation>Select a&amp;ll</translation>
    </message>
    <message>
        <source>&amp;Otwórz folder docelowy</source>
        <translation>&amp;Open target folder</translation>
    </message>
    <message>
        <source>Dup&amp;likuj</source>
        <translation>D&amp;uplicate</translation>
    </message>
    <message>
        <source>Za&amp;kończ program</source>
        <translation>E&amp;xit program</translation>
    </message>
    <message>
        <source>&amp;Ustawienia</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>&amp;Historia operacji</source>
        <translation>&amp;History</translation>
    </message>
    <message>
        <source>&amp;O programie</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>&amp;Edycja</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Opcje</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>&amp;Pomoc</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Dodaj</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Edytuj</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Usuń</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Raporty</source>
        <translation>Reports</translation>
    </message>
    <message>
        <source>Tego zadania już nie ma: zostało usunięte.</source>
        <translation>This task no longer exists: it has been deleted.</translation>
    </message>
    <message>
        <source>To zadanie jest w trakcie realizacji. Nie można go edytować!</source>
        <translation>This task is running. It cannot be edited!</translation>
    </message>
    <message>
        <source>Czy na pewno chcesz usunąć wybrane zadania?</source>
        <translation>Do you really want to delete the selected tasks?</translation>
    </message>
    <message>
        <source>Uwaga</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Usuwanie zadań</source>
        <translation>Deleting tasks</translation>
    </message>
    <message>
        <source>Folder docelowy nie istnieje:
%1</source>
        <translation>The target folder does not exist:
%1</translation>
    </message>
    <message>
        <source>Nie można otworzyć folderu docelowego:
%1
Nie znaleziono programu, który pokazuje foldery.</source>
        <translation>Cannot open the target folder:
%1
No program that shows folders was found.</translation>
    </message>
    <message>
        <source>&amp;Sprawdź archiwa</source>
        <translation>&amp;Check archives</translation>
    </message>
    <message>
        <source>P&amp;rzywróć…</source>
        <translation>Restore &amp;files…</translation>
    </message>
    <message>
        <source>Brak udanej kopii od 1 dnia</source>
        <translation>No successful backup for 1 day</translation>
    </message>
    <message>
        <source>Brak udanej kopii od %1 dni</source>
        <translation>No successful backup for %1 days</translation>
    </message>
    <message>
        <source>Dodane zadania: %1</source>
        <translation>Tasks added: %1</translation>
    </message>
    <message>
        <source>Zadanie powielono, ale nie hasło archiwum: %1</source>
        <translation>The task was duplicated, but not its archive password: %1</translation>
    </message>
</context>
<context>
    <name>TModelDrzewaKopii</name>
    <message>
        <source>Nazwa</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Rozmiar</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Zmodyfikowano</source>
        <translation>Modified</translation>
    </message>
</context>
<context>
    <name>TModelZadan</name>
    <message>
        <source>Wykonano z ostrzeżeniami</source>
        <translation>Done with warnings</translation>
    </message>
    <message>
        <source>trwa</source>
        <translation>running</translation>
    </message>
    <message>
        <source>Zaległe</source>
        <translation>Overdue</translation>
    </message>
    <message>
        <source>Pominięto</source>
        <translation>Skipped</translation>
    </message>
    <message>
        <source>Pozytywny</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>Wykonano z błędem</source>
        <translation>Done with error</translation>
    </message>
    <message>
        <source>Nazwa</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Pozostało</source>
        <translation>Remaining</translation>
    </message>
    <message>
        <source>Data operacji</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Cykle</source>
        <translation>Cycle</translation>
    </message>
    <message>
        <source>Typ zadania</source>
        <translation>Task type</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Ostatni wynik</source>
        <translation>Last result</translation>
    </message>
</context>
<context>
    <name>TObliczWielkosc</name>
    <message>
        <source>-liczę-</source>
        <translation>-counting-</translation>
    </message>
</context>
<context>
    <name>TOpisPostepu</name>
    <message>
        <source>pozostało ok. %1 s</source>
        <translation>about %1 s left</translation>
    </message>
    <message>
        <source>pozostało ok. %1 min</source>
        <translation>about %1 min left</translation>
    </message>
    <message>
        <source>pozostało ok. %1 h %2 min</source>
        <translation>about %1 h %2 min left</translation>
    </message>
</context>
<context>
    <name>TPobieranie</name>
    <message>
        <source>Sprawdzanie pliku...</source>
        <translation>Checking the file...</translation>
    </message>
    <message>
        <source>Pobieranie pliku...</source>
        <translation>Downloading the file...</translation>
    </message>
    <message>
        <source>Nawiązywanie połączenia...</source>
        <translation>Connecting...</translation>
    </message>
    <message>
        <source>Analiza pliku...</source>
        <translation>Checking the downloaded file...</translation>
    </message>
    <message>
        <source>Strona jest za duża.</source>
        <translation>The page is too large.</translation>
    </message>
    <message>
        <source>Nie udało się dokonać pobrać pliku.</source>
        <translation>The file could not be downloaded.</translation>
    </message>
    <message>
        <source>Nie udało się dokonać aktualizacji.</source>
        <translation>The update could not be made.</translation>
    </message>
    <message>
        <source>Nie udało się zapisać pliku:<byte value="xd"/>
%1</source>
        <translation>The file could not be saved:<byte value="xd"/>
%1</translation>
    </message>
</context>
<context>
    <name>TRaportHtml</name>
    <message>
        <source>Raport z dnia %1</source>
        <translation>Report of %1</translation>
    </message>
</context>
<context>
    <name>TSprawdzenie</name>
    <message>
        <source>zadanie</source>
        <translation>task</translation>
    </message>
    <message>
        <source>zadania</source>
        <comment>po liczbie 2-4</comment>
        <translation>tasks</translation>
    </message>
    <message>
        <source>zadań</source>
        <translation>tasks</translation>
    </message>
    <message>
        <source>zadania</source>
        <comment>po „z”: jednego</comment>
        <translation>task</translation>
    </message>
    <message>
        <source>brak udanej kopii od 1 dnia</source>
        <translation>no successful backup for 1 day</translation>
    </message>
    <message>
        <source>brak udanej kopii od %1 dni</source>
        <translation>no successful backup for %1 days</translation>
    </message>
    <message>
        <source>wykonanie nie zostało zakończone</source>
        <translation>the run did not finish</translation>
    </message>
    <message>
        <source>nieczytelny termin „%1”</source>
        <translation>unreadable time “%1”</translation>
    </message>
    <message>
        <source>termin %1 minął poza tolerancją; harmonogram nie wykona zadania</source>
        <translation>the time %1 passed beyond the tolerance; the schedule will not run the task</translation>
    </message>
    <message>
        <source>zaległe od %1</source>
        <translation>overdue since %1</translation>
    </message>
    <message>
        <source>OK: brak zadań | %1</source>
        <translation>OK: no tasks | %1</translation>
    </message>
    <message>
        <source>OK: %1 %2 w porządku | %3</source>
        <translation>OK: %1 %2 fine | %3</translation>
    </message>
    <message>
        <source>%1: %2 z %3 %4: %5 | %6</source>
        <translation>%1: %2 of %3 %4: %5 | %6</translation>
    </message>
</context>
<context>
    <name>TSzyfrowanieArchiwum</name>
    <message>
        <source>Szyfruj archiwum (AES-256)</source>
        <translation>Encrypt the archive (AES-256)</translation>
    </message>
    <message>
        <source>Hasło archiwum:</source>
        <translation>Archive password:</translation>
    </message>
    <message>
        <source>Powtórz hasło:</source>
        <translation>Repeat the password:</translation>
    </message>
    <message>
        <source>Uwaga</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Szyfrowanie archiwum</source>
        <translation>Archive encryption</translation>
    </message>
    <message>
        <source>Zapamiętaj to hasło. Bez niego nikt, także ten program, nie otworzy zaszyfrowanych archiwów: utracone hasło to utracone kopie.

Szyfrowana jest zawartość plików. Ich nazwy w archiwum pozostają widoczne dla każdego (tak działa format ZIP).

Archiwa otworzą 7-Zip, WinZip, WinRAR i PeaZip, nie otworzy ich Eksplorator Windows. Niektóre programy przyjmują tylko hasła ze zwykłych liter i cyfr (ASCII).</source>
        <translation>Remember this password. Without it nobody, this program included, can open the encrypted archives: a lost password means lost backups.

The contents of the files are encrypted. Their names in the archive stay readable to anyone (that is how the ZIP format works).

7-Zip, WinZip, WinRAR and PeaZip open these archives; Windows Explorer does not. Some programs take only passwords of plain letters and digits (ASCII).</translation>
    </message>
    <message>
        <source>Wpisz hasło archiwum (dwa razy).</source>
        <translation>Type the archive password (twice).</translation>
    </message>
    <message>
        <source>Hasła archiwum się różnią: wpisz to samo hasło w obu polach.</source>
        <translation>The archive passwords differ: type the same password in both fields.</translation>
    </message>
    <message>
        <source>(zapisane, bez zmian)</source>
        <translation>(stored, unchanged)</translation>
    </message>
    <message>
        <source>Nazwy plików w archiwum pozostają widoczne; szyfrowana jest ich zawartość.</source>
        <translation>File names in the archive stay readable; their contents are encrypted.</translation>
    </message>
</context>
<context>
    <name>TUkladTypu</name>
    <message>
        <source>Pomijaj całe foldery źródłowe, których ścieżka zawiera frazę (np: &quot;fol, der&quot;):</source>
        <translation>Skip whole source folders whose path contains a phrase (e.g. &quot;fol, der&quot;):</translation>
    </message>
    <message>
        <source>Pomijaj pliki z folderów, których ścieżka zawiera frazę (np: &quot;fol, der&quot;):</source>
        <translation>Skip files in folders whose path contains a phrase (e.g. &quot;fol, der&quot;):</translation>
    </message>
    <message>
        <source>Komunikat:</source>
        <translation>Message:</translation>
    </message>
    <message>
        <source>Wywołaj adres WWW:</source>
        <translation>Call web address:</translation>
    </message>
    <message>
        <source>Katalog źródłowy:</source>
        <translation>Source folder:</translation>
    </message>
    <message>
        <source>Uruchom program lub adres WWW:</source>
        <translation>Run a program or web address:</translation>
    </message>
</context>
<context>
    <name>TWykresHistorii</name>
    <message>
        <source>Wszystkie wykonania</source>
        <translation>All runs</translation>
    </message>
    <message>
        <source>Pozytywne: %1</source>
        <translation>Successful: %1</translation>
    </message>
    <message>
        <source>Błędne: %1</source>
        <translation>Failed: %1</translation>
    </message>
    <message>
        <source>Z ostrzeżeniami: %1</source>
        <translation>With warnings: %1</translation>
    </message>
</context>
<context>
    <name>TZadaniaJson</name>
    <message>
        <source>To nie jest poprawny plik JSON (bajt %1): %2</source>
        <translation>This is not a valid JSON file (byte %1): %2</translation>
    </message>
    <message>
        <source>To nie jest plik zadań programu (brak &quot;format&quot;: &quot;%1&quot; i listy &quot;tasks&quot;).</source>
        <translation>This is not a task file of the program (no &quot;format&quot;: &quot;%1&quot; and no &quot;tasks&quot; list).</translation>
    </message>
    <message>
        <source>Nieznana wersja pliku zadań: %1</source>
        <translation>Unknown task file version: %1</translation>
    </message>
    <message>
        <source>Zadanie %1%2: %3</source>
        <translation>Task %1%2: %3</translation>
    </message>
    <message>
        <source>wpis nie jest obiektem</source>
        <translation>the entry is not an object</translation>
    </message>
    <message>
        <source>pole %1 musi być tekstem</source>
        <translation>the field %1 must be a text</translation>
    </message>
    <message>
        <source>pole %1 zawiera znak NUL</source>
        <translation>the field %1 holds a NUL character</translation>
    </message>
    <message>
        <source>pole %1 ma %2 znaków, a kolumna przyjmuje najwyżej %3</source>
        <translation>the field %1 has %2 characters, and the column takes at most %3</translation>
    </message>
    <message>
        <source>pole %1 musi być liczbą całkowitą</source>
        <translation>the field %1 must be a whole number</translation>
    </message>
    <message>
        <source>brak nazwy</source>
        <translation>no name</translation>
    </message>
    <message>
        <source>nieznany typ %1</source>
        <translation>unknown type %1</translation>
    </message>
    <message>
        <source>nieznany cykl %1</source>
        <translation>unknown cycle %1</translation>
    </message>
    <message>
        <source>niepoprawna data dt: „%1”</source>
        <translation>invalid date dt: “%1”</translation>
    </message>
    <message>
        <source>kopia poza komputerem jest tylko dla zadań kompresji</source>
        <translation>a copy off this computer is only for compression tasks</translation>
    </message>
    <message>
        <source>pole remote musi być obiektem z polem url</source>
        <translation>the remote field must be an object with a url field</translation>
    </message>
    <message>
        <source>remote.keep musi być liczbą całkowitą ≥ 0</source>
        <translation>remote.keep must be a whole number ≥ 0</translation>
    </message>
    <message>
        <source>remote.path_style musi być true lub false</source>
        <translation>remote.path_style must be true or false</translation>
    </message>
    <message>
        <source>remote.%1 musi być tekstem</source>
        <translation>remote.%1 must be text</translation>
    </message>
    <message>
        <source>remote.url jest pusty</source>
        <translation>remote.url is empty</translation>
    </message>
    <message>
        <source>remote_password musi być tekstem</source>
        <translation>remote_password must be text</translation>
    </message>
    <message>
        <source>pole encrypted musi być true lub false</source>
        <translation>the field encrypted must be true or false</translation>
    </message>
    <message>
        <source>pole archive_password musi być niepustym tekstem</source>
        <translation>the field archive_password must be a non-empty text</translation>
    </message>
    <message>
        <source>archive_password przy &quot;encrypted&quot;: false</source>
        <translation>archive_password with &quot;encrypted&quot;: false</translation>
    </message>
    <message>
        <source>szyfrowanie archiwum jest tylko dla zadań kompresji</source>
        <translation>archive encryption is only for compression tasks</translation>
    </message>
</context>
<context>
    <name>TZadanie</name>
    <message>
        <source>Zaplanowana data już była. Zadanie zostanie wykonane natychmiast.</source>
        <translation>The planned date has passed. The task will be run at once.</translation>
    </message>
    <message>
        <source>Zaplanowana data minęła dawniej niż tolerancja (%1 h). </source>
        <translation>The planned date passed longer ago than the tolerance (%1 h). </translation>
    </message>
    <message>
        <source>Zadanie zostanie wykonane raz natychmiast, a następny termin to %1.</source>
        <translation>The task will be run once at once, and its next time is %1.</translation>
    </message>
    <message>
        <source>Zadanie zostanie wykonane natychmiast.</source>
        <translation>The task will be run at once.</translation>
    </message>
    <message>
        <source>Zadanie nie zostanie teraz wykonane: termin przejdzie na %1, a pominięcie zostanie zapisane w historii.</source>
        <translation>The task will not be run now: its time moves on to %1, and the skipped run is written to the history.</translation>
    </message>
    <message>
        <source>Zadanie nie zostanie wykonane, dopóki nie zmienisz terminu albo nie wykonasz go poleceniem „Wykonaj natychmiast”.</source>
        <translation>The task will not be run until you change its time or run it with the “Run now” command.</translation>
    </message>
</context>
<context>
    <name>TZasobnik</name>
    <message>
        <source>%1: zadanie wykonane z ostrzeżeniami</source>
        <translation>%1: task done with warnings</translation>
    </message>
    <message>
        <source>%1: błąd zadania</source>
        <translation>%1: task error</translation>
    </message>
    <message>
        <source>… i %1 inne</source>
        <translation>… and %1 more</translation>
    </message>
    <message>
        <source>… i %1 innych</source>
        <translation>… and %1 more</translation>
    </message>
    <message>
        <source>Przywróć program</source>
        <translation>Restore program</translation>
    </message>
    <message>
        <source>Przerwij zadanie</source>
        <translation>Stop task</translation>
    </message>
    <message>
        <source>Zakończ program</source>
        <translation>Exit program</translation>
    </message>
    <message>
        <source>Pokaż raporty</source>
        <translation>Show reports</translation>
    </message>
    <message>
        <source>
Nieudane zadania:</source>
        <translation>
Failed tasks:</translation>
    </message>
    <message>
        <source>Sprawdź archiwa</source>
        <translation>Check archives</translation>
    </message>
    <message>
        <source>Przywróć…</source>
        <translation>Restore files…</translation>
    </message>
</context>
<context>
    <name>TfAbout</name>
    <message>
        <source>O programie</source>
        <translation>About</translation>
    </message>
    <message>
        <source>&lt;br /&gt;&lt;br /&gt;Strona producenta: &lt;b&gt;%1&lt;/b&gt;</source>
        <translation>&lt;br /&gt;&lt;br /&gt;Maker&apos;s website: &lt;b&gt;%1&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&amp;Zamknij</source>
        <translation>&amp;Close</translation>
    </message>
</context>
<context>
    <name>TfAutoPobieranie</name>
    <message>
        <source>Pobieranie niezbędnych plików..</source>
        <translation>Downloading required files..</translation>
    </message>
    <message>
        <source>Pobieranie plików</source>
        <translation>Downloading files</translation>
    </message>
    <message>
        <source>Pobieranie niezbędnych plików z Internetu.</source>
        <translation>Downloading the required files from the Internet.</translation>
    </message>
    <message>
        <source>&amp;Zamknij</source>
        <translation>&amp;Close</translation>
    </message>
</context>
<context>
    <name>TfCzekac</name>
    <message>
        <source>Proszę czekać...</source>
        <translation>Please wait...</translation>
    </message>
</context>
<context>
    <name>TfGlowny</name>
    <message>
        <source>Sprawdzono archiwa: %1; wszystkie są poprawne</source>
        <translation>Archives checked: %1; all are sound</translation>
    </message>
    <message>
        <source>Zadanie jest właśnie wykonywane. Czy na pewno chcesz je przerwać i zakończyć program?</source>
        <translation>A task is running. Do you really want to stop it and quit the program?</translation>
    </message>
    <message>
        <source>Zadanie &lt;b&gt;%1&lt;/b&gt; jest właśnie wykonywane. Czy na pewno chcesz je przerwać i zakończyć program?</source>
        <translation>The task &lt;b&gt;%1&lt;/b&gt; is running. Do you really want to stop it and quit the program?</translation>
    </message>
    <message>
        <source>Nie można odnaleźć bazy danych!</source>
        <translation>Cannot find the database!</translation>
    </message>
    <message>
        <source>Nie można odczytać pliku ustawień:<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
Zadania nie będą wykonywane, dopóki plik nie zostanie naprawiony, a program uruchomiony ponownie.</source>
        <translation>Cannot read the settings file:<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
No task will run until the file is repaired and the program is started again.</translation>
    </message>
    <message>
        <source>Odnaleziono zadania, które ostatnio nie zostały zakończone. Czy wykonać je ponownie?</source>
        <translation>Some tasks did not finish last time. Run them again?</translation>
    </message>
    <message>
        <source>Uwaga</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Niezakończone zadania</source>
        <translation>Unfinished tasks</translation>
    </message>
    <message>
        <source>Czy na pewno chcesz przerwać wykonywane zadanie?</source>
        <translation>Do you really want to stop the running task?</translation>
    </message>
    <message>
        <source>Czy na pewno chcesz przerwać zadanie &lt;b&gt;%1&lt;/b&gt;?</source>
        <translation>Do you really want to stop the task &lt;b&gt;%1&lt;/b&gt;?</translation>
    </message>
    <message>
        <source>Przerywanie zadania</source>
        <translation>Stopping the task</translation>
    </message>
    <message>
        <source>Przerywanie zadania …</source>
        <translation>Stopping the task …</translation>
    </message>
    <message>
        <source>Nie można otworzyć adresu %1</source>
        <translation>Cannot open the address %1</translation>
    </message>
    <message>
        <source>Zakończ program</source>
        <translation>Exit program</translation>
    </message>
    <message>
        <source>Brak udanej kopii od 1 dnia</source>
        <translation>No successful backup for 1 day</translation>
    </message>
    <message>
        <source>Brak udanej kopii od %1 dni</source>
        <translation>No successful backup for %1 days</translation>
    </message>
</context>
<context>
    <name>TfHaslo</name>
    <message>
        <source>Zabezpieczenie programu</source>
        <translation>Program protection</translation>
    </message>
    <message>
        <source>Wymagane hasło bezpieczeństwa</source>
        <translation>Password required</translation>
    </message>
    <message>
        <source>Wprowadź hasło odblokowujące funkcje programu %1.</source>
        <translation>Enter the password that unlocks the functions of %1.</translation>
    </message>
    <message>
        <source> Wprowadź hasło </source>
        <translation> Enter password </translation>
    </message>
</context>
<context>
    <name>TfKomunikat</name>
    <message>
        <source>Komunikat</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>&amp;Zamknij</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>To nie jest adres strony internetowej.</source>
        <translation>This is not the address of a web page.</translation>
    </message>
    <message>
        <source>Nie można wyświetlić strony</source>
        <translation>Cannot show the page</translation>
    </message>
</context>
<context>
    <name>TfKonflikt</name>
    <message>
        <source>Plik już istnieje</source>
        <translation>The file exists</translation>
    </message>
    <message>
        <source>Plik %1 już istnieje. Co zrobić z plikiem z kopii?</source>
        <translation>The file %1 exists already. What should be done with the file from the backup?</translation>
    </message>
    <message>
        <source>Zastosuj do wszystkich</source>
        <translation>Apply to all</translation>
    </message>
    <message>
        <source>Zastąp</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Zachowaj oba</source>
        <translation>Keep both</translation>
    </message>
    <message>
        <source>Pomiń</source>
        <translation>Skip</translation>
    </message>
</context>
<context>
    <name>TfMessageBox</name>
    <message>
        <source>&amp;Nie [ENTER]</source>
        <translation>&amp;No [ENTER]</translation>
    </message>
    <message>
        <source>Uwaga!</source>
        <translation>Warning!</translation>
    </message>
    <message>
        <source>&amp;Anuluj [ESC]</source>
        <translation>&amp;Cancel [ESC]</translation>
    </message>
    <message>
        <source>&amp;OK [ENTER]</source>
        <translation>&amp;OK [ENTER]</translation>
    </message>
    <message>
        <source>&amp;Tak [ENTER]</source>
        <translation>&amp;Yes [ENTER]</translation>
    </message>
    <message>
        <source>&amp;Nie [ESC]</source>
        <translation>&amp;No [ESC]</translation>
    </message>
    <message>
        <source>Nie pokazuj więcej tego komunikatu</source>
        <translation>Do not show this message again</translation>
    </message>
    <message>
        <source>Uwaga</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Anuluj</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Przerwij</source>
        <translation>&amp;Abort</translation>
    </message>
    <message>
        <source>&amp;Ponów</source>
        <translation>&amp;Retry</translation>
    </message>
    <message>
        <source>&amp;Ignoruj</source>
        <translation>&amp;Ignore</translation>
    </message>
    <message>
        <source>&amp;Tak</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nie</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>TfPodglad</name>
    <message>
        <source>Strona &amp;p z &amp;P</source>
        <translation>Page &amp;p of &amp;P</translation>
    </message>
    <message>
        <source>Podgląd wydruku</source>
        <translation>Print preview</translation>
    </message>
    <message>
        <source>Pasek narzędzi</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>Drukuj</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Zapisz jako</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Dokument PDF (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>Strona HTML (*.htm *.html)</source>
        <translation>HTML page (*.htm *.html)</translation>
    </message>
    <message>
        <source>Nie można zapisać pliku %1:<byte value="xd"/>
%2</source>
        <translation>Cannot save the file %1:<byte value="xd"/>
%2</translation>
    </message>
</context>
<context>
    <name>TfPomoc</name>
    <message>
        <source>Pomoc</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Nie można otworzyć adresu %1</source>
        <translation>Cannot open the address %1</translation>
    </message>
</context>
<context>
    <name>TfPrzywracanie</name>
    <message>
        <source>Przywracanie plików z kopii</source>
        <translation>Restoring files from backups</translation>
    </message>
    <message>
        <source>Zadanie:</source>
        <translation>Task:</translation>
    </message>
    <message>
        <source>Kopia z</source>
        <translation>Backup of</translation>
    </message>
    <message>
        <source>Rodzaj</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Rozmiar</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Pliki</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>Sprawdzenie</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Szukaj we wszystkich kopiach</source>
        <translation>Search all backups</translation>
    </message>
    <message>
        <source>Ścieżka</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>Zmodyfikowano</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>Do folderu:</source>
        <translation>To the folder:</translation>
    </message>
    <message>
        <source>Wybierz…</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>Przywróć</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Przerwij</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Zamknij</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Przywracanie: %1 z %2 plików, %3</source>
        <translation>Restoring: %1 of %2 files, %3</translation>
    </message>
    <message>
        <source>Przywracanie: %1 z %2 pliku, %3</source>
        <translation>Restoring: %1 of %2 file, %3</translation>
    </message>
    <message>
        <source>Folder, do którego przywrócić pliki</source>
        <translation>The folder to restore the files to</translation>
    </message>
    <message>
        <source>Do pierwotnego miejsca: %1</source>
        <translation>To where they came from: %1</translation>
    </message>
    <message>
        <source>archiwum ZIP</source>
        <translation>ZIP archive</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>folder</translation>
    </message>
    <message>
        <source>Zadanie nie ma jeszcze kopii w folderze %1</source>
        <translation>The task has no backups in the folder %1 yet</translation>
    </message>
    <message>
        <source>Żadne zadanie nie tworzy kopii</source>
        <translation>No task makes backups</translation>
    </message>
    <message>
        <source>nie można odczytać</source>
        <translation>cannot be read</translation>
    </message>
    <message>
        <source>Wczytywanie kopii z %1…</source>
        <translation>Reading the backup of %1…</translation>
    </message>
    <message>
        <source>Kopia z %1: %2</source>
        <translation>Backup of %1: %2</translation>
    </message>
    <message>
        <source>Szukanie…</source>
        <translation>Searching…</translation>
    </message>
    <message>
        <source>Znaleziono %1 (pokazano %2)</source>
        <translation>Found %1 (%2 shown)</translation>
    </message>
    <message>
        <source>Znaleziono %1</source>
        <translation>Found %1</translation>
    </message>
    <message>
        <source>Podaj folder, do którego przywrócić pliki (ścieżka bezwzględna).</source>
        <translation>Give the folder to restore the files to (an absolute path).</translation>
    </message>
    <message>
        <source>sprawne (%1)</source>
        <translation>sound (%1)</translation>
    </message>
    <message>
        <source>uszkodzone (%1)</source>
        <translation>damaged (%1)</translation>
    </message>
    <message>
        <source>zmienione po sprawdzeniu</source>
        <translation>changed since the check</translation>
    </message>
    <message>
        <source>nie sprawdzono</source>
        <translation>not checked</translation>
    </message>
    <message>
        <source>Hasło archiwum</source>
        <translation>Archive password</translation>
    </message>
    <message>
        <source>Kopia %1 jest zaszyfrowana. Hasło archiwum:</source>
        <translation>The backup %1 is encrypted. Archive password:</translation>
    </message>
</context>
<context>
    <name>TfRaporty</name>
    <message>
        <source>Szukane: „%1”</source>
        <translation>Searched for: “%1”</translation>
    </message>
    <message>
        <source>Miesiąc: %1</source>
        <translation>Month: %1</translation>
    </message>
    <message>
        <source>Wszystkie miesiące</source>
        <translation>All months</translation>
    </message>
    <message>
        <source>Wybrane wiersze: %1 z %2</source>
        <translation>Selected rows: %1 of %2</translation>
    </message>
    <message>
        <source>Wiersze: %1</source>
        <translation>Rows: %1</translation>
    </message>
    <message>
        <source>Raporty</source>
        <translation>Reports</translation>
    </message>
    <message>
        <source>słowa z nazwy, daty lub błędu</source>
        <translation>words from the name, date or error</translation>
    </message>
    <message>
        <source>Miesiąc i rok, z których pokazać wykonania</source>
        <translation>Month and year whose runs to show</translation>
    </message>
    <message>
        <source>Wszystkie</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Pokaż wykonania ze wszystkich miesięcy</source>
        <translation>Show the runs of all months</translation>
    </message>
    <message>
        <source>Drukuj</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Zamknij</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Miesiąc:</source>
        <translation>Month:</translation>
    </message>
    <message>
        <source>Drukuj tabelę</source>
        <translation>Print table</translation>
    </message>
    <message>
        <source>Szukaj:</source>
        <translation>Search:</translation>
    </message>
    <message>
        <source>Przywróć z tej kopii</source>
        <translation>Restore from this backup</translation>
    </message>
</context>
<context>
    <name>TfRekord</name>
    <message>
        <source>Adres pingów „%1” nie jest adresem http:// ani https://. Wpisz pełny adres, np. https://monitor.example/ping/kopia, albo zostaw pole puste.</source>
        <translation>The ping address “%1” is not an http:// or https:// address. Type a full address, e.g. https://monitor.example/ping/backup, or leave the field empty.</translation>
    </message>
    <message>
        <source>Adres URL wysłania statusu „%1” nie jest adresem: adres nie zawiera spacji. Wpisz pełny adres, np. https://serwer.example/status, albo zostaw pole puste.</source>
        <translation>The status URL “%1” is not an address: an address has no spaces. Type a full address, e.g. https://server.example/status, or leave the field empty.</translation>
    </message>
    <message>
        <source>Folder nie istnieje</source>
        <translation>Folder does not exist</translation>
    </message>
    <message>
        <source>Zaplanowane zadanie</source>
        <translation>Scheduled task</translation>
    </message>
    <message>
        <source>Edycja zaplanowanego zadania</source>
        <translation>Edit scheduled task</translation>
    </message>
    <message>
        <source>Dodaj lub modyfikuj zaplanowane zadanie.</source>
        <translation>Add or change a scheduled task.</translation>
    </message>
    <message>
        <source>&amp;Zapisz i zamknij</source>
        <translation>&amp;Save and close</translation>
    </message>
    <message>
        <source>Termin zadania:</source>
        <translation>Task date:</translation>
    </message>
    <message>
        <source>Typ cyklu:</source>
        <translation>Cycle:</translation>
    </message>
    <message>
        <source>Nie starsze niż:</source>
        <translation>Not older than:</translation>
    </message>
    <message>
        <source>Rodzaj zadania:</source>
        <translation>Task type:</translation>
    </message>
    <message>
        <source>Wybrane rozszerzenia plików (np: *.doc;*.txt;*.html)</source>
        <translation>File extensions (e.g. *.doc;*.txt;*.html)</translation>
    </message>
    <message>
        <source>Pomijaj wybrane</source>
        <translation>Skip selected</translation>
    </message>
    <message>
        <source>Katalog źródłowy:</source>
        <translation>Source folder:</translation>
    </message>
    <message>
        <source>Dodaj</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Usuń</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Katalog docelowy:</source>
        <translation>Target folder:</translation>
    </message>
    <message>
        <source>Adres URL wysłania statusu:</source>
        <translation>Status report URL:</translation>
    </message>
    <message>
        <source>Podstawowe</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Kod</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Wolne: </source>
        <translation>Free: </translation>
    </message>
    <message>
        <source>Folder docelowy nie może być folderem źródłowym lub jego podfolderem.</source>
        <translation>The target folder cannot be the source folder or one of its subfolders.</translation>
    </message>
    <message>
        <source>Nazwa</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Pomijaj pliki lub foldery</source>
        <translation>Skip files or folders</translation>
    </message>
    <message>
        <source>Adres URL wysłania statusu</source>
        <translation>Status report URL</translation>
    </message>
    <message>
        <source>Pole „%1” może mieć najwyżej %2 znaków, a ma %3. Skróć je: dłuższa wartość nie zmieści się w bazie zadań.</source>
        <translation>The field &quot;%1&quot; may have at most %2 characters, but it has %3. Shorten it: a longer value does not fit into the task database.</translation>
    </message>
    <message>
        <source>Folder źródłowy nie istnieje. Zapisać mimo to?</source>
        <translation>The source folder does not exist. Save anyway?</translation>
    </message>
    <message>
        <source>Uwaga</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Brak folderu</source>
        <translation>Missing folder</translation>
    </message>
    <message>
        <source>Inne zadanie zapisuje już do tego folderu pod tą samą nazwą (%1, ID %2). Zmień nazwę albo folder docelowy.</source>
        <translation>Another task already writes to this folder under the same name (%1, ID %2). Change the name or the target folder.</translation>
    </message>
    <message>
        <source>wyłączy komputer</source>
        <translation>will shut down the computer</translation>
    </message>
    <message>
        <source>uśpi komputer</source>
        <translation>will put the computer to sleep</translation>
    </message>
    <message>
        <source>zahibernuje komputer</source>
        <translation>will hibernate the computer</translation>
    </message>
    <message>
        <source>wyloguje użytkownika</source>
        <translation>will log off the user</translation>
    </message>
    <message>
        <source>uruchomi ponownie komputer</source>
        <translation>will restart the computer</translation>
    </message>
    <message>
        <source>Zadanie %1 o %2. Zapisać?</source>
        <translation>The task %1 at %2. Save?</translation>
    </message>
    <message>
        <source>Akcja systemowa</source>
        <translation>System action</translation>
    </message>
    <message>
        <source>Wybierz rodzaj zadania.</source>
        <translation>Choose the task type.</translation>
    </message>
    <message>
        <source> Jesteś pewien?</source>
        <translation> Are you sure?</translation>
    </message>
    <message>
        <source>Data wsteczna</source>
        <translation>Date in the past</translation>
    </message>
    <message>
        <source>Nazwa:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Adres pingów (np. monitor Healthchecks lub Uptime Kuma):</source>
        <translation>Ping address (e.g. a Healthchecks or Uptime Kuma monitor):</translation>
    </message>
    <message>
        <source>Program wywołuje &lt;adres&gt;/start przy starcie zadania, &lt;adres&gt; po udanym wykonaniu i &lt;adres&gt;/fail po nieudanym.</source>
        <translation>The program calls &lt;address&gt;/start when the task starts, &lt;address&gt; after a successful run and &lt;address&gt;/fail after a failed one.</translation>
    </message>
    <message>
        <source>Alarm, gdy brak udanego wykonania od</source>
        <translation>Alarm when there has been no successful run for</translation>
    </message>
    <message>
        <source>dni</source>
        <translation>days</translation>
    </message>
    <message>
        <source>Zadanie zapisano, ale nie hasło serwera: %1</source>
        <translation>The task was saved, but not the server password: %1</translation>
    </message>
    <message>
        <source>Zadanie zapisano, ale nie hasło archiwum: %1</source>
        <translation>The task was saved, but not its archive password: %1</translation>
    </message>
</context>
<context>
    <name>TfUstawienia</name>
    <message>
        <source>Zadanie jest wykonywane raz, gdy tylko komputer działa (komunikaty i akcje systemowe są przesuwane).</source>
        <translation>The task is run once as soon as the computer is on (messages and system actions are moved on).</translation>
    </message>
    <message>
        <source>Zadanie nie jest wykonywane; termin przechodzi na najbliższy przyszły (wpis w historii).</source>
        <translation>The task is not run; its time moves to the nearest future one (noted in the history).</translation>
    </message>
    <message>
        <source>Zadanie czeka, aż zmienisz jego termin albo wykonasz je ręcznie.</source>
        <translation>The task waits until you change its time or run it by hand.</translation>
    </message>
    <message>
        <source>Ustawienia</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Konfiguracja programu</source>
        <translation>Program settings</translation>
    </message>
    <message>
        <source>Zmień parametry konfiguracji aplikacji.</source>
        <translation>Change the settings of the program.</translation>
    </message>
    <message>
        <source>Uruchamiaj program przy starcie systemu</source>
        <translation>Start the program with the system</translation>
    </message>
    <message>
        <source>Minimalizuj przy zamykaniu programu</source>
        <translation>Minimize when the program is closed</translation>
    </message>
    <message>
        <source>Powiadomienia o błędach</source>
        <translation>Error notifications</translation>
    </message>
    <message>
        <source>Domyślny katalog docelowy (kopii bezpieczeństwa):</source>
        <translation>Default target folder (for backups):</translation>
    </message>
    <message>
        <source>Wybierz katalog</source>
        <translation>Choose folder</translation>
    </message>
    <message>
        <source>Wykonuj zadania nie później niż:</source>
        <translation>Run tasks no later than:</translation>
    </message>
    <message>
        <source>godzin(y) po zadanym terminie.</source>
        <translation>hour(s) after their date.</translation>
    </message>
    <message>
        <source>Co zrobić z zadaniem, którego termin minął dawniej niż tolerancja:
Przesuń termin: zadanie nie jest wykonywane, termin przechodzi na najbliższy przyszły, a pominięcie trafia do historii.
Wykonaj raz: zadanie jest wykonywane jeden raz, potem termin przechodzi na najbliższy przyszły.
Nie zmieniaj: zadanie czeka, aż zostanie zmienione lub wykonane ręcznie.</source>
        <translation>What to do with a task whose date passed longer ago than the tolerance:
Move the date: the task is not run, its date moves to the next one in the future and the skip is written to the history.
Run once: the task is run once, then its date moves to the next one in the future.
Leave as is: the task waits until it is changed or run by hand.</translation>
    </message>
    <message>
        <source>Zaległe zadania:</source>
        <translation>Overdue tasks:</translation>
    </message>
    <message>
        <source>Automatycznie</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Automatycznie: język systemu. Zmiana obowiązuje od następnego uruchomienia programu.</source>
        <translation>Automatic: the language of the system. A change takes effect at the next start of the program.</translation>
    </message>
    <message>
        <source>Język:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>Limit kopii bezpieczeństwa danego typu:</source>
        <translation>Limit of backups of one kind:</translation>
    </message>
    <message>
        <source>Podstawowe</source>
        <translation>General</translation>
    </message>
    <message>
        <source> Hasło dostępu do zarządzania programem:</source>
        <translation> Password for managing the program:</translation>
    </message>
    <message>
        <source>Wprowadź hasło:</source>
        <translation>Enter password:</translation>
    </message>
    <message>
        <source>Powtórz hasło:</source>
        <translation>Repeat password:</translation>
    </message>
    <message>
        <source>&amp;Ustaw hasło</source>
        <translation>&amp;Set password</translation>
    </message>
    <message>
        <source>Bezpieczeństwo</source>
        <translation>Security</translation>
    </message>
    <message>
        <source>&amp;Zapisz i zamknij</source>
        <translation>&amp;Save and close</translation>
    </message>
    <message>
        <source>Nie można zmienić autostartu programu: </source>
        <translation>Cannot change the autostart of the program: </translation>
    </message>
    <message>
        <source>Nie można zapisać pliku ustawień </source>
        <translation>Cannot save the settings file </translation>
    </message>
    <message>
        <source>Język zostanie zmieniony po ponownym uruchomieniu programu.</source>
        <translation>The language will change when the program is started again.</translation>
    </message>
    <message>
        <source>Podano dwa różne hasła!</source>
        <translation>The two passwords differ!</translation>
    </message>
    <message>
        <source>Hasło zostało ustawione!</source>
        <translation>The password has been set!</translation>
    </message>
    <message>
        <source>Ponowne użycie archiwum</source>
        <translation>Reuse the previous archive</translation>
    </message>
    <message>
        <source>Pliki niezmienione od poprzedniego archiwum zadania są z niego kopiowane zamiast ponownie kompresowane</source>
        <translation>Files unchanged since the task&apos;s previous archive are copied from it instead of being compressed again</translation>
    </message>
    <message>
        <source>Sprawdzanie archiwów</source>
        <translation>Archive check</translation>
    </message>
    <message>
        <source>Nowe archiwum jest odczytywane z dysku i sprawdzane, zanim otrzyma swoją nazwę i zanim starsze archiwa zostaną usunięte</source>
        <translation>A new archive is read back from the disk and checked before it gets its name and before older archives are deleted</translation>
    </message>
    <message>
        <source>Wyłączone</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Rozmiary plików</source>
        <translation>File sizes</translation>
    </message>
    <message>
        <source>Zawartość plików</source>
        <translation>File contents</translation>
    </message>
    <message>
        <source>Po skopiowaniu folderu każdy plik kopii jest porównywany ze źródłem: rozmiarem albo (dla dysków USB i udziałów sieciowych) zawartością odczytaną ponownie z obu stron</source>
        <translation>After a folder is copied, every file of the copy is compared with its source: by size or (for USB disks and network shares) by contents read again on both sides</translation>
    </message>
    <message>
        <source>Sprawdzanie kopii:</source>
        <translation>Copy check:</translation>
    </message>
    <message>
        <source>0: nigdy. Po przebiegu zadania kompresji sprawdzane są jego najstarsze niesprawdzone archiwa, najwyżej przez minutę</source>
        <translation>0: never. After a run of a compression task its oldest unchecked archives are checked, for at most a minute</translation>
    </message>
    <message>
        <source>Sprawdzaj stare archiwa co</source>
        <translation>Check old archives every</translation>
    </message>
    <message>
        <source>dni</source>
        <translation>days</translation>
    </message>
    <message>
        <source>Sprawdzanie</source>
        <translation>Checks</translation>
    </message>
    <message>
        <source>wyłączony</source>
        <translation>off</translation>
    </message>
    <message>
        <source>Zadanie powtarzane bez udanego wykonania przez tyle dni jest traktowane jak nieudane. Zadanie może mieć własną wartość.</source>
        <translation>A repeated task without a successful run for this many days counts as failed. A task may have its own value.</translation>
    </message>
    <message>
        <source>Alarm, gdy brak udanego wykonania od</source>
        <translation>Alarm when there has been no successful run for</translation>
    </message>
    <message>
        <source>dni (domyślnie dla zadań)</source>
        <translation>days (default for tasks)</translation>
    </message>
    <message>
        <source>Powiadomienia</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source> Poczta e-mail (SMTP):</source>
        <translation> E-mail (SMTP):</translation>
    </message>
    <message>
        <source>brak</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Bez szyfrowania hasło i treść wiadomości przechodzą przez sieć jawnie.</source>
        <translation>Without encryption the password and the message cross the network in the clear.</translation>
    </message>
    <message>
        <source>adresy rozdzielone średnikiem</source>
        <translation>addresses separated by semicolons</translation>
    </message>
    <message>
        <source>Tylko błędy</source>
        <translation>Failures only</translation>
    </message>
    <message>
        <source>Każde wykonanie</source>
        <translation>Every run</translation>
    </message>
    <message>
        <source>Podsumowanie dzienne</source>
        <translation>Daily summary</translation>
    </message>
    <message>
        <source>Nigdy</source>
        <translation>Never</translation>
    </message>
    <message>
        <source>Serwer:</source>
        <translation>Server:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Użytkownik:</source>
        <translation>User:</translation>
    </message>
    <message>
        <source>Hasło:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Nadawca:</source>
        <translation>Sender:</translation>
    </message>
    <message>
        <source>Odbiorcy:</source>
        <translation>Recipients:</translation>
    </message>
    <message>
        <source>Wysyłaj:</source>
        <translation>Send:</translation>
    </message>
    <message>
        <source>o godzinie</source>
        <translation>at</translation>
    </message>
    <message>
        <source>Wyślij wiadomość próbną</source>
        <translation>Send a test message</translation>
    </message>
    <message>
        <source>Zadanie bez własnego adresu pingów pinguje &lt;adres&gt;/&lt;nazwa zadania&gt;.</source>
        <translation>A task without a ping address of its own pings &lt;address&gt;/&lt;task name&gt;.</translation>
    </message>
    <message>
        <source>Adres pingów:</source>
        <translation>Ping address:</translation>
    </message>
    <message>
        <source>Po każdym zadaniu program zapisuje tu plik tormelin_backup.prom dla kolektora textfile programu node_exporter.</source>
        <translation>After every task the program writes the file tormelin_backup.prom here for node_exporter&apos;s textfile collector.</translation>
    </message>
    <message>
        <source>Folder metryk:</source>
        <translation>Metrics folder:</translation>
    </message>
    <message>
        <source>(zapisane)</source>
        <translation>(saved)</translation>
    </message>
    <message>
        <source>Nie można zapisać hasła serwera poczty: </source>
        <translation>Cannot save the mail server&apos;s password: </translation>
    </message>
    <message>
        <source>Wysyłanie…</source>
        <translation>Sending…</translation>
    </message>
    <message>
        <source>Wiadomość próbna została wysłana do: %1</source>
        <translation>The test message has been sent to: %1</translation>
    </message>
    <message>
        <source>Nie wysłano wiadomości próbnej: %1</source>
        <translation>The test message was not sent: %1</translation>
    </message>
    <message>
        <source>bez limitu</source>
        <translation>no limit</translation>
    </message>
    <message>
        <source>Limit wysyłania:</source>
        <translation>Upload limit:</translation>
    </message>
</context>
<context>
    <name>TrybKonsolowy</name>
    <message>
        <source>trwa</source>
        <translation>running</translation>
    </message>
    <message>
        <source>Zaległe</source>
        <translation>Overdue</translation>
    </message>
    <message>
        <source>%1 %2: Wykonano z ostrzeżeniami (%3)</source>
        <translation>%1 %2: Done with warnings (%3)</translation>
    </message>
    <message>
        <source>Pozytywny</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>Negatywny</source>
        <translation>Failure</translation>
    </message>
    <message>
        <source>Nie można zapisać pliku %1: %2</source>
        <translation>Cannot save the file %1: %2</translation>
    </message>
    <message>
        <source>%1 nie jest zwykłym plikiem.</source>
        <translation>%1 is not a regular file.</translation>
    </message>
    <message>
        <source>Nie można odczytać pliku %1: %2</source>
        <translation>Cannot read the file %1: %2</translation>
    </message>
    <message>
        <source>Plik %1 jest za duży na plik zadań.</source>
        <translation>The file %1 is too large for a task file.</translation>
    </message>
    <message>
        <source>%1: %2
Nie dodano żadnego zadania.</source>
        <translation>%1: %2
No task was added.</translation>
    </message>
    <message>
        <source>Dodane zadania: %1</source>
        <translation>Tasks added: %1</translation>
    </message>
    <message>
        <source>%1
Zadania nie zostały wykonane: nie można odczytać ustawień.</source>
        <translation>%1
No task was run: the settings cannot be read.</translation>
    </message>
    <message>
        <source>Nie odnaleziono zadania %1</source>
        <translation>Task %1 not found</translation>
    </message>
    <message>
        <source>%1 %2: zadanie nie zostało zakończone przy poprzednim wykonaniu; aby je powtórzyć, użyj --run %1</source>
        <translation>%1 %2: the task was not finished at its last run; to run it again, use --run %1</translation>
    </message>
    <message>
        <source>%1: Pozytywny</source>
        <translation>%1: Success</translation>
    </message>
    <message>
        <source>Wykonane zadania: %1</source>
        <translation>Tasks run: %1</translation>
    </message>
    <message>
        <source>Przerwano: sygnał %1</source>
        <translation>Stopped: signal %1</translation>
    </message>
    <message>
        <source>Program %1 jest uruchomiony w trybie okienkowym i sam wykonuje zadania; polecenie odrzucono.</source>
        <translation>The program %1 is running with its windows and runs the tasks itself; the command is refused.</translation>
    </message>
    <message>
        <source>Nie można utworzyć folderu danych %1</source>
        <translation>Cannot create the data folder %1</translation>
    </message>
    <message>
        <source>Inny przebieg (program okienkowy albo polecenie --run lub --run-due) właśnie wykonuje zadania; polecenie odrzucono.</source>
        <translation>Another pass (the window program or a --run or --run-due command) is running the tasks now; the command is refused.</translation>
    </message>
    <message>
        <source>czekam na bazę danych %1: zablokowana przez inny proces</source>
        <translation>waiting for the database %1: locked by another process</translation>
    </message>
    <message>
        <source>%1 %2: to nie jest zadanie kompresji</source>
        <translation>%1 %2: not a compression task</translation>
    </message>
    <message>
        <source>Zadanie %1 nie tworzy kopii (typ: %2)</source>
        <translation>Task %1 makes no backups (type: %2)</translation>
    </message>
    <message>
        <source>Zadanie %1 nie ma kopii z %2 (zob. --backups %1)</source>
        <translation>Task %1 has no backup of %2 (see --backups %1)</translation>
    </message>
    <message>
        <source>Zadanie %1: ping_url musi być adresem http:// lub https://</source>
        <translation>Task %1: ping_url must be an http:// or https:// address</translation>
    </message>
    <message>
        <source>Zadanie %1: alarm_days musi być liczbą całkowitą nieujemną</source>
        <translation>Task %1: alarm_days must be a whole number, not negative</translation>
    </message>
    <message>
        <source>%1 (zobacz --help)</source>
        <translation>%1 (see --help)</translation>
    </message>
    <message>
        <source>Zadanie %1 jest w trakcie wykonywania; nie usunięto żadnego zadania.</source>
        <translation>Task %1 is running; no task was deleted.</translation>
    </message>
    <message>
        <source>Usunięte zadania: %1 (historia wykonań zostaje)</source>
        <translation>Deleted tasks: %1 (their history stays)</translation>
    </message>
    <message>
        <source>Pominięto „%1”: takie samo zadanie już jest (ID %2)</source>
        <translation>Skipped &quot;%1&quot;: the same task is already there (ID %2)</translation>
    </message>
    <message>
        <source>Zadanie %1: nie zapisano hasła serwera: %2</source>
        <translation>Task %1: the server password was not saved: %2</translation>
    </message>
    <message>
        <source>Zadanie %1: nie zapisano hasła archiwum: %2</source>
        <translation>Task %1: the archive password was not saved: %2</translation>
    </message>
</context>
</TS>
