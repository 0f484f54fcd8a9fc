#pragma once
#include <cmath>

// The sine of the LFO sweep and of the filter coefficients. The C library's sin is not the same
// function on every platform (glibc and the Windows runtime round differently in the last bit), and
// one differing bit in a coefficient changes every sample after it. This one uses only IEEE
// additions, multiplications and floor, so every build computes the same bits. The error stays below
// 1.5 ulp (the most is right under a power of two) for arguments up to a million radians.
namespace sine_detail {

// pi/2 in three 33-bit pieces, each with the tail that remains after it (Cody and Waite): the
// product of a quadrant count below 2^20 with a piece is exact, so even an argument next to a
// multiple of pi/2 keeps its low bits.
constexpr double twoOverPi = 6.36619772367581382433e-01;
constexpr double halfPi1 = 1.57079632673412561417e+00;
constexpr double halfPi1Tail = 6.07710050650619224932e-11;
constexpr double halfPi2 = 6.07710050630396597660e-11;
constexpr double halfPi2Tail = 2.02226624879595063154e-21;
constexpr double halfPi3 = 2.02226624871116645580e-21;
constexpr double halfPi3Tail = 8.47842766036889956997e-32;

// The argument folded into -pi/4..pi/4 as head + tail, and which quarter turn it came from.
struct Reduced {
  double head;
  double tail;
  int quadrant;
};

// Takes one more piece of pi/2 away from `rest`, keeping the rounding error in `tail`.
inline void subtractPiece(double quarterTurns, double piece, double pieceTail, double& rest, double& tail) {
  double before = rest;
  double product = quarterTurns * piece;
  rest = before - product;
  tail = quarterTurns * pieceTail - ((before - rest) - product);
}

// Whether the argument lies in the first quarter turn, where reduce() takes nothing away (every
// product with a count of zero is zero) and hands back the argument itself with no tail: the test
// is floor(...) == 0 without the floor.
inline bool withinFirstQuarter(double x) {
  double turns = x * twoOverPi + 0.5;
  return turns >= 0.0 && turns < 1.0;
}

inline Reduced reduce(double x) {
  double quarterTurns = std::floor(x * twoOverPi + 0.5);
  double rest = x - quarterTurns * halfPi1;
  double tail = quarterTurns * halfPi1Tail;
  subtractPiece(quarterTurns, halfPi2, halfPi2Tail, rest, tail);
  subtractPiece(quarterTurns, halfPi3, halfPi3Tail, rest, tail);
  double head = rest - tail;
  // Exact in doubles for any count: the count modulo 4 without an integer conversion that could overflow.
  int quadrant = static_cast<int>(quarterTurns - 4.0 * std::floor(quarterTurns * 0.25));
  return {head, (rest - head) - tail, quadrant};
}

// Minimax polynomials for sin and cos on -pi/4..pi/4, the tail entering to first order.
inline double sinKernel(double x, double tail) {
  constexpr double s1 = -1.66666666666666324348e-01, s2 = 8.33333333332248946124e-03,
                   s3 = -1.98412698298579493134e-04, s4 = 2.75573137070700676789e-06,
                   s5 = -2.50507602534068634195e-08, s6 = 1.58969099521155010221e-10;
  double z = x * x;
  double v = z * x;
  double r = s2 + z * (s3 + z * (s4 + z * (s5 + z * s6)));
  return x - ((z * (0.5 * tail - v * r) - tail) - v * s1);
}

inline double cosKernel(double x, double tail) {
  constexpr double c1 = 4.16666666666666019037e-02, c2 = -1.38888888888741095749e-03,
                   c3 = 2.48015872894767294178e-05, c4 = -2.75573143513906633035e-07,
                   c5 = 2.08757232129817482790e-09, c6 = -1.13596475577881948265e-11;
  double z = x * x;
  double r = z * (c1 + z * (c2 + z * (c3 + z * (c4 + z * (c5 + z * c6)))));
  double halfZ = 0.5 * z;
  double w = 1.0 - halfZ;
  return w + (((1.0 - w) - halfZ) + (z * r - x * tail));
}

// The sine of a finite x by way of its reduction to the nearest quarter turn.
inline double sineThroughReduction(double x) {
  Reduced r = reduce(x);
  switch (r.quadrant) {
    case 0: return sinKernel(r.head, r.tail);
    case 1: return cosKernel(r.head, r.tail);
    case 2: return -sinKernel(r.head, r.tail);
    default: return -cosKernel(r.head, r.tail);
  }
}

}  // namespace sine_detail

// sin(x), identical on every build; NaN for an infinite or NaN argument, as the library gives.
inline double portableSine(double x) {
  using namespace sine_detail;
  if (!std::isfinite(x)) return x - x;
  // The filters' tuning angles all lie here: the same bits as the full reduction, sooner.
  if (withinFirstQuarter(x)) return sinKernel(x, 0.0);
  return sineThroughReduction(x);
}
