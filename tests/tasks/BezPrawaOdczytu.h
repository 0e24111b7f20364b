#pragma once

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

// Root reads every file whatever its mode, and the tests run as root. While an object of this
// type lives, the thread that made it (and every thread it starts meanwhile) lacks the two
// capabilities that allow that, so a file of mode 000 cannot be read, as for any other user.
class TBezPrawaOdczytu
{
public:
    TBezPrawaOdczytu()
    {
        if (::geteuid() != 0 || ::syscall(SYS_capget, &fNaglowek, fDane) != 0)
            return;
        __user_cap_data_struct d[2] = {fDane[0], fDane[1]};
        d[0].effective &= ~(Bit(CAP_DAC_OVERRIDE) | Bit(CAP_DAC_READ_SEARCH));
        fZmienione = ::syscall(SYS_capset, &fNaglowek, d) == 0;
    }
    ~TBezPrawaOdczytu()
    {
        if (fZmienione)
            (void)::syscall(SYS_capset, &fNaglowek, fDane);
    }
    TBezPrawaOdczytu(const TBezPrawaOdczytu &) = delete;
    TBezPrawaOdczytu &operator=(const TBezPrawaOdczytu &) = delete;

    // The same for a program about to be started (a QProcess child process modifier): root
    // keeps no way back to the two capabilities there.
    static void WProcesieDziecka()
    {
        (void)::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
        (void)::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
    }

private:
    static constexpr unsigned Bit(int c) { return 1u << c; }
    __user_cap_header_struct fNaglowek{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct fDane[2]{};
    bool fZmienione = false;
};
