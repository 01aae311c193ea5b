/*
 * Compiles the in-memory window header ahead of any other, with one empty test.
 */
#include "platform/headless/JanelasMemoria.h"
#include <gtest/gtest.h>
TEST(X,Y){}
