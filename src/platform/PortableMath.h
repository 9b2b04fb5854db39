#pragma once
// Sine, cosine, tangent, arc cosine and hypotenuse of floats that give the same bits on every
// machine and every C library. The C library's own may not: glibc picks code for the processor
// it runs on, Windows brings another, and a recorded run follows every bit of every turn.
// Each is worked out in double precision with plain operations and rounded once to float, so it
// is correctly rounded but for the rarest of ties.
namespace PortableMath {

float Sin(float x);
float Cos(float x);
float Tan(float x);
// NaN outside [-1, 1], as the C library's.
float Acos(float x);
float Hypot(float x, float y);

}  // namespace PortableMath
