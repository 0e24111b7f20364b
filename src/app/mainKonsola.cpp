#include "app/EntryPoints.h"

// The headless commands alone, for a computer without a desktop: links no widgets. A running
// window program beside it still counts, as it runs the tasks itself.
int main(int argc, char **argv)
{
    return Tormelin::RunHeadless(argc, argv, "RurozedeDudevo");
}
