#pragma once
// COM-like reference counting: objects start with one reference; a Release to zero frees.

class ComObject {
public:
    virtual ~ComObject() = default;
    unsigned long AddRef() { return ++references; }
    unsigned long Release() {
        unsigned long left = --references;
        if (left == 0) {
            delete this;
        }
        return left;
    }

protected:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

private:
    unsigned long references = 1;
};
