#pragma once

#include <QHash>
#include <QString>
#include <QTextDocument>
#include <QTextEdit>

class QMimeData;
class QUrl;
class QVariant;

namespace rt::ui::detail {

// The large data: URL images of a loaded document, kept under short names. The text layout
// looks an image up by its name again and again (each line layout, each paint), parsing the
// name as a URL every time: a name of megabytes costs milliseconds per look-up. The document
// refers to such an image by its short name, and every text that leaves the editor (the saved
// document, the clipboard) carries the data: URL again, exactly as it was read.
class EmbeddedImages {
  public:
    // The html with each large data: URL image source replaced by a short name.
    QString takeFrom(const QString& html);
    void clear() { images_.clear(); }
    bool empty() const { return images_.isEmpty(); }
    bool holds(const QString& name) const { return images_.contains(name); }
    // The picture of a short name; an invalid value for other names.
    QVariant resource(const QUrl& name) const;
    // The html with each short name's data: URL back in place.
    QString restoredIn(QString html) const;

  private:
    QHash<QString, QString> images_;  // short name -> data: URL
};

// The editor's document: it reads nothing from outside itself. A stored document's
// "file:///…", bare or relative path or network address would otherwise load a local file
// on display, and be embedded as a data: image by the next save.
class SelfContainedDocument : public QTextDocument {
  public:
    using QTextDocument::QTextDocument;

  protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

// The editor's text edit: resolves the short names and gives the clipboard the data: URLs.
class DocumentTextEdit : public QTextEdit {
  public:
    using QTextEdit::QTextEdit;

    EmbeddedImages& embeddedImages() { return images_; }
    const EmbeddedImages& embeddedImages() const { return images_; }

    QVariant loadResource(int type, const QUrl& name) override;

  protected:
    QMimeData* createMimeDataFromSelection() const override;

  private:
    EmbeddedImages images_;
};

}  // namespace rt::ui::detail
