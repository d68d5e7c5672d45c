#pragma once

// Cosine and sine of an angle in whole degrees (0 points right, 90 down).
double Tcos(int degrees);
double Tsine(int degrees);

// A random integer from 0 to n - 1 from the standard generator; 0 without drawing
// a number when n <= 0.
int rnd(int n);
