#pragma once

// A random integer from 0 to n - 1 (0 without drawing when n <= 0) for what is only
// shown: where and in which colour an insult appears, the banner's colours. Its own
// generator, apart from the one that decides play, so that how many frames a machine
// draws never changes the game.
int showRnd(int n);
