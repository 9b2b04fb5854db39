#pragma once
// While one of these lives, standard error goes nowhere: for libraries that report every
// device or display they fail to open in lines of their own, where the game says it once in
// its own words.
class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved;
};
