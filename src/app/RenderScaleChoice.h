#pragma once
// How large the 3-D scene is drawn, as a share of the picture's size. Fixed by the command
// line, or chosen from the frames' own times: a slow machine (a software renderer, a weak
// GPU) draws the scene smaller rather than let the game, which counts frames, slow down.
// Judged on the median of whole windows of frames at one scale, so that a long frame (an
// area loading) changes nothing; going back up asks for much more room than going down
// left, so that a change never flickers back.
class RenderScaleChoice {
public:
    static constexpr float kSteps[] = {1.0f, 0.85f, 0.7f, 0.6f, 0.5f, 0.4f, 0.33f};
    static constexpr int kStepCount = sizeof kSteps / sizeof kSteps[0];
    // Frames judged together, all at the scale they were drawn with.
    static constexpr int kWindow = 60;
    // A step up is taken when the frame, grown with the scene's pixels, would still leave this
    // share of the budget free.
    static constexpr double kHeadroom = 0.75;

    explicit RenderScaleChoice(double budgetMilliseconds = 16);

    // Always this scale.
    void Fix(float scale);
    // Chosen from the frames, starting at full size.
    void Automatic();
    bool IsAutomatic() const { return automatic; }
    float Scale() const { return automatic ? kSteps[step] : fixed; }
    // One frame's time, drawn at Scale(); returns the scale for the next frame.
    float FrameTook(double milliseconds);
    // True right after the frame that completed a window: Reason() then says what the window's
    // median was and why the scale is the one it is.
    bool JustJudged() const { return justJudged; }
    const char* Reason() const { return reason; }

private:
    void Explain(double median, int from);

    // A frame of the given time at step from, guessed at step to.
    static double Guess(double milliseconds, int from, int to);

    double budget;
    bool automatic = false;
    float fixed = 1;
    int step = 0;
    int counted = 0;
    double recent[kWindow] = {};
    bool justJudged = false;
    char reason[192] = {};
};
