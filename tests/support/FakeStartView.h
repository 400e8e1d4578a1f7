#pragma once
// The start window's controls without a window: the tests read and set
// what the start screen would show. Given a call log, the hiding of the
// window goes into it, so its order against the platform calls shows.
#include <string>
#include <vector>

#include "engine/platform/test/TestPlatform.h"
#include "start/StartScreen.h"

class FakeStartView : public StartView {
public:
    FakeStartView() = default;
    explicit FakeStartView(testplatform::TestWorld& world) : world(&world) {}

    void ClearResolutions() override { entries.clear(); }
    void AddResolution(const std::string& entry) override { entries.push_back(entry); }
    int ResolutionCount() const override { return static_cast<int>(entries.size()); }
    int SelectedResolution() const override { return selected; }
    void SelectResolution(int index) override { selected = index; }
    std::string NameText() const override { return name; }
    void SetNameText(const std::string& text) override { name = text; }
    void SetDeviceInfo(const std::string& text) override { deviceInfo = text; }
    void HideStartWindow() override {
        if (world != nullptr) {
            world->calls.push_back("StartView.Hide");
        }
    }

    testplatform::TestWorld* world = nullptr;
    std::vector<std::string> entries;
    int selected = -1;
    std::string name = "unset";
    std::string deviceInfo;
};
