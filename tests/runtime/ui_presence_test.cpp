// Whether a person is present: the environment's word, and a widget application on this thread.
#include <gtest/gtest.h>

#include <thread>

#include "runtime/ui/presence.h"
#include "testsupport/person_at_screen.h"
#include "testsupport/qt_application.h"

namespace {

struct Answers {
    bool present = false;
    bool ruledOut = false;
};

Answers askedOn(bool guiThread) {
    Answers answers;
    const auto ask = [&answers] {
        answers.present = rt::ui::personPresent();
        answers.ruledOut = rt::ui::personRuledOut();
    };
    if (guiThread) {
        ask();
    } else {
        std::thread(ask).join();
    }
    return answers;
}

TEST(UiPresence, NobodyWhileRuledOutOrOffTheGuiThread) {
    testsupport::qtApplication();
    // The test environment rules a person out; the scope lets one in.
    const auto expectAnswers = [](const char* what, bool guiThread, Answers expected) {
        SCOPED_TRACE(what);
        const Answers answers = askedOn(guiThread);
        EXPECT_EQ(answers.present, expected.present);
        EXPECT_EQ(answers.ruledOut, expected.ruledOut);
    };
    expectAnswers("ruled out, GUI thread", true, {false, true});
    expectAnswers("ruled out, other thread", false, {false, true});
    {
        const testsupport::InteractiveScope person;
        expectAnswers("let in, GUI thread", true, {true, false});
        // Only the widget question depends on the thread.
        expectAnswers("let in, other thread", false, {false, false});
    }
    expectAnswers("ruled out again", true, {false, true});
}

}  // namespace
