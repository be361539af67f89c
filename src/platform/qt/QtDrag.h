// The framework's drags carried by Qt's drag and drop: once a press has become a drag, a QDrag
// with the program's private MIME type takes the pointer until the release; the content widgets
// the drag goes over report it to the application. The content itself never travels: the data
// says only which process the drag comes from and the flavours of its items.
#pragma once

#include <QByteArray>

class QMimeData;
class QWidget;

namespace platform {

class Application;

// "application/x-kiv-drag": a drag between this program's views.
extern const char* const kDragMimeType;

// What a drag of `app`'s content carries: this process's number and the flavours of its items.
QByteArray dragPayload(const Application& app);
// True when `data` comes from a drag of this process.
bool ownDrag(const QMimeData* data);
// Carries `app`'s drag from `source` until the drop or until it is given up (Escape, a release
// over nothing of the program's).
void runDrag(Application& app, QWidget* source);

}  // namespace platform
