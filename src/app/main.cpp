#include "app/EntryPoints.h"

int main(int argc, char **argv)
{
    if (Tormelin::IsHeadlessCommand(argc, argv))
        return Tormelin::RunHeadless(argc, argv);
    return Tormelin::RunWindow(argc, argv);
}
