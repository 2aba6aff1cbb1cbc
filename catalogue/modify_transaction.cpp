/*
 * Runs one host transaction on g_dbHandle and keeps in open_ whether it still has to be ended.
 * Begin sets the flag, Commit or a rollback clears it, and the destructor acts on nothing else.
 */
#include "catalogue/modify_transaction.h"

#include "catalogue/settings_form.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/trace.h"

namespace testmanage::catalogue {

// Code and table lists are held as views, so the text behind them must outlive the object.
ModifyTransaction::ModifyTransaction(std::string_view code, Tables tables)
    : code_(code), tables_(tables) {}

ModifyTransaction::~ModifyTransaction() {
    if (open_) rollBack();
}

bool ModifyTransaction::Begin() {
    open_ = host::beginTransaction(g_dbHandle, tables_.begin) != 0;
    reportLocation(code_);
    if (!open_) ShowCatalogueMessage(code_, "001_041_00040");
    return open_;
}

bool ModifyTransaction::rollBack() {
    // Cleared before the host answers, so the destructor does not try a refused rollback again.
    open_ = false;
    const bool rolledBack = host::rollbackTransaction(g_dbHandle, tables_.rollback) != 0;
    reportLocation(code_);
    return rolledBack;
}

void ModifyTransaction::Fail(std::string_view messageCode) {
    const bool rolledBack = rollBack();
    ShowCatalogueMessage(code_, messageCode);
    if (!rolledBack) ShowCatalogueMessage(code_, "001_041_00042");
}

bool ModifyTransaction::Commit() {
    const bool committed = host::commitTransaction(g_dbHandle, tables_.commit) != 0;
    reportLocation(code_);
    if (committed) {
        open_ = false;
        return true;
    }
    // Whatever the server kept of it, nothing of the change may stay.
    Fail("001_041_00044");
    return false;
}

// A refused statement leaves the transaction open; the caller ends it with Fail.
bool ModifyTransaction::Run(std::string_view sql) {
    const bool ran = host::executeStatement(g_dbHandle, sql) != 0;
    reportLocation(code_);
    return ran;
}

}  // namespace testmanage::catalogue
