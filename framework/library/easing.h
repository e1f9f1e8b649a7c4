#pragma once

namespace Library {

/// An easing equation: given a start value, an end value and a progress `value` that runs
/// from 0 to 1, the eased value between start and end.
using EasingFunction = float (*)(float start, float end, float value);

/// The Robert Penner easing equations the game moves things with. Each maps value 0 to
/// `start` and value 1 to `end` (up to rounding); outside [0, 1] they extrapolate, except
/// where noted.
namespace Easing {

/// Constant speed.
float Linear(float start, float end, float value);
/// Accelerates from rest.
float EaseInQuad(float start, float end, float value);
/// Decelerates to rest.
float EaseOutQuad(float start, float end, float value);
/// Decelerates along a quarter circle; undefined (NaN) for value above 1 or below 0.
float EaseOutCirc(float start, float end, float value);
/// Decelerates more sharply than the quadratic.
float EaseOutCubic(float start, float end, float value);
/// Falls onto `end` and bounces three times; first touches `end` at value 4/11.
float EaseOutBounce(float start, float end, float value);

}  // namespace Easing

}  // namespace Library
