// testhost: the host application. With no verb it signs the employee in and opens the test
// management window; the verbs call the module's other exports.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "host_session.h"
#include "module_calls.h"

namespace {

constexpr const char* kUsage =
    "usage: testhost [--employee N] [--menu M]             open the test management window\n"
    "       testhost send-error ERRNO TESTER VERSION TEXT REMARK\n"
    "       testhost version | interface\n"
    "       testhost [--employee N] [--menu M] call NAME [TEXT...]\n"
    "Settings: sys_zr.ini beside the program ([database] socket, database, user, password;\n"
    "[host] employee, menu).\n";

// Answers 2 for a wrong command line, which a script can tell from the 1 that a failed step gives.
int usage(const std::string& problem) {
    if (!problem.empty()) testhost::complain(problem);
    std::cerr << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    testhost::SignIn signIn;
    std::size_t at = 0;
    // Options count only before the verb: the first argument without a leading "--" ends the loop,
    // and what follows belongs to the verb. With "--employee 1002 version", at ends at 2 and rest
    // holds just "version".
    while (at < args.size() && args[at].rfind("--", 0) == 0) {
        const std::string option = args[at];
        if (option == "--help") {
            std::cout << kUsage;
            return 0;
        }
        // The value is taken as it stands, even if it begins with "--". A repeated option
        // overwrites the earlier one.
        if ((option != "--employee" && option != "--menu") || at + 1 >= args.size()) {
            return usage("unknown option or missing value: " + option);
        }
        (option == "--employee" ? signIn.employee : signIn.menu) = args[at + 1];
        at += 2;
    }
    const std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(at), args.end());
    // Lives until main returns, so the module is unloaded and the connection closed only after the
    // chosen call has finished.
    testhost::HostSession session;
    if (rest.empty()) return testhost::openTestManagement(session, signIn);

    const std::string& verb = rest[0];
    const std::vector<std::string> operands(rest.begin() + 1, rest.end());
    // Operands after version or interface make the test fail, and the command ends below as an
    // unknown verb.
    if (verb == "version" && operands.empty()) {
        return testhost::printSystemText(session, "系统接口_取版本信息");
    }
    if (verb == "interface" && operands.empty()) {
        return testhost::printSystemText(session, "系统接口_取接口信息");
    }
    if (verb == "send-error") {
        // The exact count matters: sendError reads five converted texts by index without checking
        // how many there are.
        if (operands.size() != 5) return usage("send-error takes five texts");
        return testhost::sendError(session, operands);
    }
    if (verb == "call") {
        if (operands.empty()) return usage("call needs a routine name");
        // The first operand is the routine's name and the rest are its texts, which may be none:
        // "call NAME a b" passes the texts a and b.
        return testhost::callByName(session, signIn, operands[0],
                                    {operands.begin() + 1, operands.end()});
    }
    return usage("unknown verb: " + verb);
}
