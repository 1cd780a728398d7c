#pragma once
// Band-limited oscillators for the music's instruments. Saw and pulse use polyBLEP
// corrections, which keeps the high notes of the lead from aliasing at 22050 Hz.

namespace audiogen {

class Oscillator {
public:
    enum class Shape { Sine, Triangle, Saw, Pulse };

    Oscillator(Shape shape, float sampleRate, float startPhase = 0.0f)
        : _shape(shape), _rate(sampleRate), _phase(startPhase) {}

    void setFrequency(float hz) { _step = hz / _rate; }
    void setPulseWidth(float width) { _width = width; }
    float next();

private:
    Shape _shape;
    float _rate;
    float _phase;
    float _step = 0.0f;
    float _width = 0.5f;
    float _triangle = 0.0f;
};

} // namespace audiogen
