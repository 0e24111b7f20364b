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
    <name>TListaZadan</name>
    <message>
        <source>Wykonaj natychmiast</source>
        <translation>Run now</translation>
    </message>
    <message>
        <source>Przerwij zadanie</source>
        <translation>Stop task</translation>
    </message>
    <message>
        <source>Dodaj zadanie</source>
        <translation>Add task</translation>
    </message>
    <message>
        <source>Edytuj zadanie</source>
        <translation>Edit task</translation>
    </message>
    <message>
        <source>Usuń zadanie</source>
        <translation>Delete task</translation>
    </message>
    <message>
        <source>Zaznacz wszystko</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Otwórz folder docelowy</source>
        <translation>Open target folder</translation>
    </message>
    <message>
        <source>Duplikuj</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>Zakończ program</source>
        <translation>Exit program</translation>
    </message>
    <message>
        <source>Ustawienia</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Historia operacji</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Pomoc</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>O programie</source>
        <translation>About</translation>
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
</context>
<context>
    <name>TModelZadan</name>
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
    <name>TRaportHtml</name>
    <message>
        <source>Raport z dnia %1</source>
        <translation>Report of %1</translation>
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
        <source>Pozytywne: %1</source>
        <translation>Successful: %1</translation>
    </message>
    <message>
        <source>Błędne: %1</source>
        <translation>Failed: %1</translation>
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
        <source>Nie można odnaleźć bazy danych!</source>
        <translation>Cannot find the database!</translation>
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
    <name>TfMessageBox</name>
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
    <name>TfRaporty</name>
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
</context>
<context>
    <name>TfRekord</name>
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
</context>
<context>
    <name>TfUstawienia</name>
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
</context>
</TS>
