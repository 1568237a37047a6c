// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/modal_box.h"

#include <QCoreApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <utility>

namespace {

struct Waiting {
    QPointer<QObject> context;
    std::function<void()> then;
};

// The boxes open now, oldest first, and who waits for them all to close.
QList<QPointer<QDialog>> openBoxes;
QList<Waiting> waiting;

void RunWaitingIfNoBoxOpen() {
    openBoxes.removeAll(nullptr);  // deleted with their owner
    if (!openBoxes.isEmpty()) {
        return;
    }
    for (Waiting& entry : std::exchange(waiting, {})) {
        if (entry.context != nullptr) {
            entry.then();
        }
    }
}

}  // namespace

void ShowModal(std::unique_ptr<QDialog> box, std::function<void(int result)> answered) {
    QDialog* const shown = box.release();
    shown->setWindowModality(Qt::ApplicationModal);
    openBoxes.append(shown);
    QObject::connect(shown, &QDialog::finished, shown, [shown, answered = std::move(answered)] {
        // A message box closed by its close button learns which button that
        // counts as after `finished`: its result is read one event later.
        // Deleted from the application's event rather than its own, and at
        // once, so that no box outlives the program.
        QMetaObject::invokeMethod(
            qApp,
            [box = QPointer<QDialog>(shown), answered] {
                if (box == nullptr) {
                    return;  // discarded meanwhile
                }
                openBoxes.removeAll(box);
                const int result = box->result();
                delete box;
                if (answered) {
                    answered(result);
                }
                RunWaitingIfNoBoxOpen();
            },
            Qt::QueuedConnection);
    });
    shown->show();
}

void AfterModalBoxes(QObject* context, std::function<void()> then) {
    openBoxes.removeAll(nullptr);  // deleted with their owner
    if (openBoxes.isEmpty()) {
        then();
        return;
    }
    waiting.append({context, std::move(then)});
}

void DiscardModalBoxes() {
    for (const QPointer<QDialog>& box : std::exchange(openBoxes, {})) {
        delete box;
    }
    waiting.clear();
}
