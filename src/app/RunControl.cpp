/*
 * Hooks the run's optional outputs into the steps of a frame: input recording, statistics,
 * digests, state logs, state files and picture captures. Each hook takes the frame number and does
 * its work only for outputs named in the options. AfterSample must follow the sampling of
 * KeyInput, whose stored state it copies, and the statistics are marked in the order updated,
 * drawn, present started, presented. A failed output is reported and the run goes on.
 */
#include "app/RunControl.h"

#include <cstdio>

#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "app/GraphicsDevice.h"
#include "app/KeyInput.h"
#include "app/StateDigest.h"
#include "app/StateWriter.h"
#include "platform/FilePath.h"
#include "platform/ImageFile.h"
#include "platform/InputSource.h"
#include "platform/Messages.h"

RunControl::RunControl(const RunOptions& options) : options(options) {
    if (!options.statsPath.empty() && !stats.Open(options.statsPath)) {
        ReportLine(TranslateFormat("Cannot write the stats file %s", {options.statsPath}));
    }
    digests = OpenLog(options.digestPath, ToTranslate("Cannot write the digest file %s"));
    stateLog = OpenLog(options.stateLogPath, ToTranslate("Cannot write the state log %s"));
}

RunControl::~RunControl() {
    // Either log may be null, when it was not asked for or could not be opened.
    for (std::FILE* log : {digests, stateLog}) {
        if (log != nullptr) std::fclose(log);
    }
}

// Null means no log, and AfterUpdate tests for it before writing. The failure text needs one %s
// for the path.
std::FILE* RunControl::OpenLog(const std::string& path, const char* failure) {
    if (path.empty()) return nullptr;
    std::FILE* log = OpenFile(path, "w");
    if (log == nullptr) ReportLine(TranslateFormat(failure, {path}));
    return log;
}

void RunControl::BeginFrame(int frame, HWND window) {
    InputSource::Instance().BeginFrame(frame, window);
}

void RunControl::AfterSample(int frame) {
    if (options.recordPath.empty()) {
        return;
    }
    const KeyInput& input = KeyInput::Instance();
    InputFrame sampled;
    for (int k = 0; k < 256; ++k) {
        // Keeps only the down bit; the low bit of a keyboard state entry is the toggle state.
        sampled.keys[k] = input.Keyboard()[k] & 0x80;
    }
    // The buttons are read as KeyInput::UpdateMouse reads them, and replace what the keyboard
    // array gave for these codes.
    for (int vk : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON}) {
        sampled.keys[vk] = (GetAsyncKeyState(vk) & 0x8000) ? 0x80 : 0;
    }
    sampled.mouseX = input.MousePosition().x;
    sampled.mouseY = input.MousePosition().y;
    recorder.Record(frame, sampled, input.WheelDelta());
}

void RunControl::AfterUpdate(int frame) {
    // Marked before the logs are written, so their cost falls after this mark.
    stats.Updated();
    if (digests != nullptr) {
        // One line a frame: the decimal frame number, a space and the digest as 16 hexadecimal
        // digits with leading zeros.
        std::fprintf(digests, "%d %016llx\n", frame, static_cast<unsigned long long>(StateDigest()));
    }
    if (stateLog != nullptr) std::fprintf(stateLog, "%s\n", DescribeState(frame).c_str());
    // The whole list is searched each frame, so it needs no order and one frame may have several
    // files.
    for (const auto& [at, path] : options.states) {
        if (at == frame && !WriteStateFile(path, frame)) {
            ReportLine(TranslateFormat("Cannot write the state file %s", {path}));
        }
    }
}

void RunControl::AfterDraw(int frame) {
    stats.Drawn();
    for (const auto& [at, path] : options.captures) {
        if (at != frame) {
            continue;
        }
        GraphicsDevice& graphics = GraphicsDevice::Instance();
        // The back buffer is read before the present, while it still holds the picture just drawn.
        if (!WritePng(path, graphics.BackBufferWidth(), graphics.BackBufferHeight(),
                      graphics.Device()->ReadBackBuffer())) {
            ReportLine(TranslateFormat("Cannot write the capture %s", {path}));
        }
    }
    for (const auto& [at, path] : options.windowCaptures) {
        if (at != frame) {
            continue;
        }
        int width = 0;
        int height = 0;
        // ReadWindow sets width and height, which can differ from the back buffer's.
        std::vector<std::uint8_t> pixels = GraphicsDevice::Instance().Device()->ReadWindow(width, height);
        if (!WritePng(path, width, height, pixels)) {
            ReportLine(TranslateFormat("Cannot write the capture %s", {path}));
        }
    }
    // Comes after the captures, so reading and writing them falls between the drawn and present
    // marks.
    stats.PresentStarted();
}

void RunControl::AfterPresent(int frame, float sceneScale, const char* scaleNote) {
    // Returns before the scene, stage and device are asked for figures that only the statistics
    // use.
    if (!stats.IsOpen()) return;
    const GameContext& context = GameContext::Instance();
    const SceneBase* scene = context.sceneManager->Current();
    // With no current scene the number is given as 0.
    stats.Presented(frame, scene != nullptr ? scene->SceneNumber() : 0, context.stage->CurrentArea(),
                    sceneScale, GraphicsDevice::Instance().Device()->Backend().DrawsLastFrame(), scaleNote);
}

// Records the frame of the close, so it must come before Finish writes the recording.
void RunControl::OnClose(int frame) {
    if (!options.recordPath.empty()) {
        recorder.RecordClose(frame);
    }
}

void RunControl::Finish() {
    // The random seed the run used is written along with the recorded input.
    if (!options.recordPath.empty() && !recorder.Write(options.recordPath, GameRandom::SeedUsed())) {
        ReportLine(TranslateFormat("Cannot write the recording %s", {options.recordPath}));
    }
}
