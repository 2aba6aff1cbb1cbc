#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control.h"
#include "live_window.h"
#include "runtime/ui/events.h"
#include "runtime/ui/window_def.h"

class QCloseEvent;
class QEventLoop;

namespace rt::ui::detail {

// The handler bound to (window, unit, event), empty when none; kept in events.cpp.
Handler boundHandler(int window, int unit, Event event);

// The control of unit 0: the window itself.
std::unique_ptr<Control> makeWindowControl(LiveWindow& window);

bool onGuiThread();

// What registration refuses a definition for; see rt::ui::windowFaults.
std::vector<std::string> definitionFaults(const WindowDef& definition);

// The top-level widget of a loaded window; it reports what the user and the window system do
// to the window.
class WindowWidget : public QWidget {
  public:
    explicit WindowWidget(std::uint64_t serial);
    WindowWidget(const WindowWidget&) = delete;
    WindowWidget& operator=(const WindowWidget&) = delete;

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    std::uint64_t serial_;
};

// Owns the registered definitions, the loaded windows and the handles of their widgets.
// GUI thread only.
class WindowManager {
  public:
    static WindowManager& instance();

    bool registerWindow(const WindowDef& definition);
    const WindowDef* definition(int window) const;
    int unitId(int window, std::string_view unitName) const;

    bool load(int window, bool modal, bool visible);
    void unload(int window);
    bool isLoaded(int window) const;

    // The window while its controls may be used: loaded, or raising Destroying.
    LiveWindow* accessible(int window) const;
    Control* findControl(ControlRef ref) const;

    std::int32_t handleOf(ControlRef ref) const;
    std::optional<ControlRef> refOfHandle(std::int32_t handle) const;
    // Any widget behind a handle, ours or a foreign top-level seen before.
    QWidget* widgetOfHandle(std::int32_t handle) const;
    // The handle of a top-level widget; foreign ones get a handle on first sight.
    std::int32_t handleOfWidget(QWidget* widget);

    bool dispatch(LiveWindow& window, Event event, EventArgs& args);

    void whenShown(int window, std::function<void()> action);

    // Reports of the top-level widget.
    void closeRequested(std::uint64_t serial, QCloseEvent& event);
    void resized(std::uint64_t serial);
    void shown(std::uint64_t serial);
    void activated(std::uint64_t serial);

  private:
    enum class Phase { Live, Destroying, Closed };

    struct Record {
        std::shared_ptr<const WindowDef> definition;  // outlives `window`
        std::unique_ptr<LiveWindow> window;
        std::uint64_t serial = 0;
        Phase phase = Phase::Live;
        int depth = 0;
        bool destroyScheduled = false;
        bool firstShown = false;
        QEventLoop* loop = nullptr;
        std::map<int, std::int32_t> unitHandles;
    };

    struct HandleEntry {
        std::optional<ControlRef> ref;  // none for foreign widgets
        std::uint64_t serial = 0;
        QPointer<QWidget> widget;
    };

    // Counts the handlers of a window on the stack; the last one out finishes a pending unload.
    class DispatchScope {
      public:
        DispatchScope(WindowManager& manager, Record& record);
        ~DispatchScope();
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;

      private:
        WindowManager& manager_;
        Record& record_;
    };

    WindowManager() = default;

    Record* liveRecord(int window) const;
    Record* recordBySerial(std::uint64_t serial) const;
    Record* recordOf(const LiveWindow& window) const;
    bool build(Record& record);
    void place(Record& record);
    void raiseWindowEvent(Record& record, Event event, EventArgs& args);
    void scheduleDestroy(Record& record);
    void destroy(std::uint64_t serial);
    void runShownActions(int window);
    std::int32_t newHandle(std::optional<ControlRef> ref, std::uint64_t serial, QWidget* widget);

    std::map<int, std::shared_ptr<const WindowDef>> definitions_;
    std::map<int, WindowDef> pendingDefinitions_;  // registered while loaded
    std::map<int, std::unique_ptr<Record>> live_;
    std::vector<std::unique_ptr<Record>> dying_;
    std::map<std::int32_t, HandleEntry> handles_;
    std::map<int, std::vector<std::function<void()>>> shownActions_;
    std::int32_t lastHandle_ = 0x1000;
    std::uint64_t lastSerial_ = 0;
};

}  // namespace rt::ui::detail
