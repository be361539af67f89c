// The framework's drags on Qt's drag and drop (see QtDrag.h).
#include "platform/qt/QtDrag.h"

#include <QCoreApplication>
#include <QDrag>
#include <QList>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

#include "platform/framework/Application.h"
#include "platform/framework/Dialogs.h"

namespace platform {

const char* const kDragMimeType = "application/x-kiv-drag";

QByteArray dragPayload(const Application& app) {
  QByteArray payload = QByteArray::number(QCoreApplication::applicationPid());
  for (const DragItem& item : app.dragContent().items) {
    payload += ' ';
    payload += QByteArray::fromStdString(fourCharText(item.flavor));
  }
  return payload;
}

bool ownDrag(const QMimeData* data) {
  if (data == nullptr || !data->hasFormat(QString::fromLatin1(kDragMimeType))) return false;
  const QList<QByteArray> words = data->data(QString::fromLatin1(kDragMimeType)).split(' ');
  bool number = false;
  const qint64 pid = words.isEmpty() ? 0 : words.front().toLongLong(&number);
  return number && pid == QCoreApplication::applicationPid();
}

void runDrag(Application& app, QWidget* source) {
  if (!app.dragging() || source == nullptr) return;
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kDragMimeType), dragPayload(app));
  QPointer<QDrag> drag = new QDrag(source);
  drag->setMimeData(data);
  // Qt's loop runs until the release; a drop over one of the program's views has ended the
  // framework's drag already.
  drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
  if (drag != nullptr) drag->deleteLater();
  app.dragCancelled();
}

}  // namespace platform
