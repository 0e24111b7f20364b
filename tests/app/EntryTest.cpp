/*
 * Checks that "--info" counts as a headless command, while "/min" and a call without arguments do
 * not.
 */
#include "app/EntryPoints.h"

#include <gtest/gtest.h>

TEST(Entry, HeadlessCommandsAreRecognised)
{
    char prog[] = "RurozedeDudevo";
    char info[] = "--info";
    char min[] = "/min";
    char *withInfo[] = {prog, info};
    char *withMin[] = {prog, min};
    char *bare[] = {prog};
    EXPECT_TRUE(Tormelin::IsHeadlessCommand(2, withInfo));
    EXPECT_FALSE(Tormelin::IsHeadlessCommand(2, withMin));
    EXPECT_FALSE(Tormelin::IsHeadlessCommand(1, bare));
}
