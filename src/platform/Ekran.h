#pragma once

// Whether a window program can reach a display at all; without one Qt's platform plugin
// aborts the process.
class TEkran
{
public:
    static bool Dostepny();
};
