#include "module_calls.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "runtime/codec.h"

namespace testhost {
namespace {

using OpenManagement = void(std::int32_t, const char*, const char*);
using SendError = void(const char*, const char*, const char*, const char*, const char*);
using SystemText = const char*();
// On 64-bit the block address is pointer-sized.
using CallDll = void(std::int32_t, const char*, const char*, const char*, std::intptr_t,
                     std::int32_t);

constexpr const char* kOpenManagement = "外部接口_BUG管理";
constexpr const char* kSendError = "外部接口_发送错误";
constexpr const char* kCallDll = "外部接口_调用dll";

std::optional<std::string> gbkArgument(const std::string& utf8, const char* what) {
    std::optional<std::string> gbk = rt::gbk::fromUtf8(utf8);
    if (!gbk) complain(std::string("the ") + what + " holds a character GBK lacks: " + utf8);
    return gbk;
}

// The employee and menu to sign in with: the command line's, else the settings file's.
bool signInTexts(const HostSession& session, const SignIn& signIn, std::string& employee,
                 std::string& menu) {
    const std::optional<std::string> e = gbkArgument(
        signIn.employee.empty() ? session.settings().employee : signIn.employee, "employee");
    const std::optional<std::string> m =
        gbkArgument(signIn.menu.empty() ? session.settings().menu : signIn.menu, "menu");
    if (!e || !m) return false;
    employee = *e;
    menu = *m;
    return true;
}

// What the module writes on stderr while it runs, passed on as it came: the module's only way to
// say why an export that answers nothing did not do its work.
class StderrCapture {
  public:
    StderrCapture() : file_(std::tmpfile()) {
        if (file_ == nullptr) return;
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        if (saved_ < 0 || dup2(fileno(file_), STDERR_FILENO) < 0) restore();
    }
    ~StderrCapture() {
        restore();
        if (file_ != nullptr) std::fclose(file_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Ends the capture and answers what was written.
    std::string finish() {
        restore();
        std::string text;
        if (file_ == nullptr) return text;
        std::rewind(file_);
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0)
            text.append(buffer, n);
        std::cerr << text << std::flush;
        return text;
    }

  private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }

    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

// The module writes a line only when it refuses, stops or stores nothing.
bool moduleComplained(const std::string& said) {
    const std::string line = "testmanage: ";
    return said.rfind(line, 0) == 0 || said.find("\n" + line) != std::string::npos;
}

}  // namespace

int openTestManagement(HostSession& session, const SignIn& signIn) {
    std::string employee;
    std::string menu;
    if (!session.readSettings() || !signInTexts(session, signIn, employee, menu) ||
        !session.connect() || !session.loadModule() || !session.openWindowing()) {
        return 1;
    }
    auto* open = reinterpret_cast<OpenManagement*>(session.moduleRoutine(kOpenManagement));
    if (open == nullptr) return 1;
    open(session.connection(), employee.c_str(), menu.c_str());
    return 0;
}

int sendError(HostSession& session, const std::vector<std::string>& texts) {
    constexpr const char* kWhat[] = {"error number", "tester", "version", "error text", "remark"};
    std::vector<std::string> gbk;
    for (std::size_t i = 0; i < texts.size() && i < 5; ++i) {
        const std::optional<std::string> text = gbkArgument(texts[i], kWhat[i]);
        if (!text) return 1;
        gbk.push_back(*text);
    }
    // The module files the report on a connection of its own, made from the same settings
    // file; connecting first tells the person at once when the database is not there.
    if (!session.readSettings() || !session.connect() || !session.loadModule()) return 1;
    auto* send = reinterpret_cast<SendError*>(session.moduleRoutine(kSendError));
    if (send == nullptr) return 1;
    StderrCapture capture;
    send(gbk[0].c_str(), gbk[1].c_str(), gbk[2].c_str(), gbk[3].c_str(), gbk[4].c_str());
    if (moduleComplained(capture.finish())) {
        complain("the error report was not filed");
        return 1;
    }
    return 0;
}

int printSystemText(HostSession& session, const char* routine) {
    if (!session.loadModule()) return 1;
    auto* get = reinterpret_cast<SystemText*>(session.moduleRoutine(routine));
    if (get == nullptr) return 1;
    const char* text = get();
    std::string utf8 = rt::gbk::toUtf8Lenient(text != nullptr ? text : "");
    // The module ends its lines with CR LF; the terminal wants LF.
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
        out.push_back(utf8[i]);
    }
    std::cout << out;
    if (!out.empty() && out.back() != '\n') std::cout << '\n';
    std::cout.flush();
    return 0;
}

int callByName(HostSession& session, const SignIn& signIn, const std::string& routineName,
               const std::vector<std::string>& texts) {
    std::string employee;
    std::string menu;
    const std::optional<std::string> name = gbkArgument(routineName, "routine name");
    if (!name) return 1;
    // n zero-terminated texts end to end.
    std::string block;
    for (const std::string& text : texts) {
        const std::optional<std::string> gbk = gbkArgument(text, "text");
        if (!gbk) return 1;
        block += *gbk;
        block.push_back('\0');
    }
    if (!session.readSettings() || !signInTexts(session, signIn, employee, menu) ||
        !session.connect()) {
        return 1;
    }
    // The routine called by name may open the main window.
    if (!session.loadModule() || !session.openWindowing()) return 1;
    auto* call = reinterpret_cast<CallDll*>(session.moduleRoutine(kCallDll));
    if (call == nullptr) return 1;
    call(session.connection(), employee.c_str(), menu.c_str(), name->c_str(),
         reinterpret_cast<std::intptr_t>(block.data()), static_cast<std::int32_t>(texts.size()));
    return 0;
}

}  // namespace testhost
