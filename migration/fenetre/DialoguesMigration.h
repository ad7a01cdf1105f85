#pragma once
// The system dialogs of the migration window and the opening of a file with
// its associated program, in one table of functions: the window calls them
// through it, and tests put their own answers in its place.
#include "core/MessageBoite.h"

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace zov {

struct TxDialoguesMigration {
    // An existing folder of the file system; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& titre, const QString& depart)> ChoisirDossier;
    // One line of text; false when cancelled.
    std::function<bool(QWidget* parent, const QString& titre, const QString& question, QString& reponse)> Saisir;
    // Yes or No, No being the default; true for Yes. A box's heading, its
    // explanation and its detail go to Qt's three places for them.
    std::function<bool(QWidget* parent, const QString& titre, const TxMessageBoite& question)> Demander;
    std::function<void(QWidget* parent, const QString& titre, const TxMessageBoite& texte)> Informer;
    std::function<void(QWidget* parent, const QString& titre, const TxMessageBoite& texte)> Erreur;
    std::function<bool(const QUrl& url)> OuvrirUrl;
};

// The system's own dialogs.
TxDialoguesMigration DialoguesSysteme();
// The table the window uses; the system's until someone replaces an entry.
TxDialoguesMigration& DialoguesMigration();

} // namespace zov
