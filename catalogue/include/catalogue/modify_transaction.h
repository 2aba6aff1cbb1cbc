#pragma once

#include <string_view>

namespace testmanage::catalogue {

// The transaction of a settings window's modify on g_dbHandle, with the three table lists its
// begin, commit and rollback name. A failure rolls back before its message is shown, so that no
// row stays locked while the user reads it; one left open is rolled back when it goes.
class ModifyTransaction {
  public:
    struct Tables {
        std::string_view begin;
        std::string_view commit;
        std::string_view rollback;
    };

    ModifyTransaction(std::string_view code, Tables tables);
    ~ModifyTransaction();
    ModifyTransaction(const ModifyTransaction&) = delete;
    ModifyTransaction& operator=(const ModifyTransaction&) = delete;

    // False after message "001_041_00040".
    bool Begin();
    // Rolls back, shows the failure's message, and "001_041_00042" when the rollback failed.
    void Fail(std::string_view messageCode);
    // False after the rollback and message "001_041_00044".
    bool Commit();
    // A statement inside it; false when the host refused it.
    bool Run(std::string_view sql);

  private:
    bool rollBack();

    std::string_view code_;
    Tables tables_;
    bool open_ = false;
};

}  // namespace testmanage::catalogue
