/*
 * Logs each update and deletion, then runs an optional callback, letting tests act in the middle
 * of a pass or a destructor.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "world/ObjectBase.h"

// A world object that writes what happens to it into a shared log.
class Probe : public ObjectBase {
public:
    Probe(std::uint32_t probeId, std::string name, std::vector<std::string>* log)
        : name(std::move(name)), log(log) {
        id = probeId;
    }
    ~Probe() override {
        log->push_back("delete " + name);
        if (onDelete) onDelete();
    }

    void Update() override {
        log->push_back("update " + name);
        if (onUpdate) onUpdate();
    }
    void Draw() override {}

    std::string name;
    // Not owned; it must outlive the probe, whose destructor writes to it.
    std::vector<std::string>* log;
    std::function<void()> onUpdate;
    std::function<void()> onDelete;
};
