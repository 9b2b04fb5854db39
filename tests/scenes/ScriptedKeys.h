#pragma once
// Keyboard input from a script, sampled frame by frame as the frame loop does.
#include <gtest/gtest.h>

#include <string>

#include "app/KeyInput.h"
#include "platform/InputSource.h"

inline void UseKeyScript(const std::string& text) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(text, error)) << error;
    InputSource::Instance().UseScript(script);
}

inline void SampleKeys(int frame) {
    InputSource::Instance().BeginFrame(frame, nullptr);
    KeyInput::Instance().UpdateKeyboard();
}
