#pragma once

#include <QPointer>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "control.h"
#include "runtime/bytes.h"
#include "runtime/ui/document_editor.h"

class QImage;
class QPagedPaintDevice;
class QTextDocument;
class QTextEdit;

namespace rt::ui::detail {
class DocumentTextEdit;
}

namespace rt::ui::detail {

// The document editor unit: a QTextEdit and its document. The editing commands of the editor
// windows act on textEdit() and document() beside the loading and saving kept here.
class DocumentEditorControl : public Control {
  public:
    DocumentEditorControl(LiveWindow& window, const UnitDef& unit, QWidget* parent);
    ~DocumentEditorControl() override;
    DocumentEditorControl(const DocumentEditorControl&) = delete;
    DocumentEditorControl& operator=(const DocumentEditorControl&) = delete;

    QWidget* widget() override;
    static constexpr std::string_view kKeys[] = {"readonly", "text"};
    void applyProperty(const std::string& name, const std::string& value) override;
    // The document as plain text; setText replaces it by plain text.
    std::string text() const override;
    void setText(std::string_view text) override;

    // A document the layout could not take in bounds is not shown: the view says why, stays
    // read-only, and content() gives the loaded bytes back as they came.
    void load(const Bytes& content);
    // The stored (compressed) form; one larger than the stored-document cap is refused unread.
    void loadStored(const Bytes& stored);
    Bytes content() const;
    void showPlainText(const QString& text);
    bool refused() const { return refusedContent_.has_value(); }

    int viewSetting() const { return viewSetting_; }
    void setViewSetting(int setting);

    QString title() const;
    void setTitle(const QString& title);

    // Inserts the image at the caret under a data: URL name, so it is saved with the document.
    void insertImage(const QImage& image);
    bool printTo(QPagedPaintDevice& device);

    QTextEdit* textEdit() const;
    QTextDocument* document() const;

    std::int32_t documentObject() const { return documentObject_; }
    std::int32_t tableObject() const { return tableObject_; }
    // The live editor of an object handle; nullptr once the editor is gone.
    static DocumentEditorControl* ofDocumentObject(std::int32_t handle);
    static DocumentEditorControl* ofTableObject(std::int32_t handle);

    EditorFont selectionFont() const;
    void setSelectionFont(const EditorFont& font);
    bool selectionShaded() const;
    void setSelectionShaded(bool shaded);
    void characterColor(int mode);
    Color selectionColor() const;
    void setParagraphAlignment(int code);
    int paragraphAlignment() const;
    int state() const;
    bool insertImageFromFile();
    bool insertTableOfChosenSize();

  private:
    // Raises the two notifications once per caret or selection move.
    void notifyCaret();

    // Runs a replacement of the whole document, keeping the view's title when the new document
    // brings none and starting a fresh history.
    template <typename Replace>
    void replaceDocument(Replace replace);
    QString htmlWithEmbeddedImages() const;
    void showRefusal(const QString& reason, Bytes content);

    QPointer<DocumentTextEdit> edit_;
    int viewSetting_ = 0;
    std::int32_t documentObject_ = 0;
    std::int32_t tableObject_ = 0;
    int notifiedPosition_ = -1;
    int notifiedAnchor_ = -1;
    bool replacing_ = false;
    bool ownReadOnly_ = false;
    std::optional<Bytes> refusedContent_;
};

}  // namespace rt::ui::detail
