#include "scenes/Result.h"

void Result::Update() {
    changer->ChangeScene(1);
}
