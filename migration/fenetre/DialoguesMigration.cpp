/*
 * Fills the table of dialog functions with Qt's standard dialogs and keeps the one shared instance
 * that the migration window calls through. Questions, notices and errors all pass through Boite,
 * which lays out their text.
 */
#include "migration/fenetre/DialoguesMigration.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace zov {

namespace {

// Runs the box modally and returns the button pressed; defaut is the one that Enter triggers.
int Boite(QWidget* parent, QMessageBox::Icon genre, const QString& titre, const TxMessageBoite& message,
          QMessageBox::StandardButtons boutons, QMessageBox::StandardButton defaut)
{
    QMessageBox b(genre, titre, message.Tete().Texte(), boutons, parent);
    b.setInformativeText(message.Explication().Texte());
    b.setDetailedText(message.Detail());
    b.setDefaultButton(defaut);
    return b.exec();
}

} // namespace

TxDialoguesMigration DialoguesSysteme()
{
    TxDialoguesMigration d;
    d.ChoisirDossier = [](QWidget* parent, const QString& titre, const QString& depart) {
        return QFileDialog::getExistingDirectory(parent, titre, depart, QFileDialog::ShowDirsOnly);
    };
    // The answer's current value is shown as the starting text, and it is changed only on OK, so
    // cancelling leaves the caller's string as it was.
    d.Saisir = [](QWidget* parent, const QString& titre, const QString& question, QString& reponse) {
        bool ok = false;
        const QString texte = QInputDialog::getText(parent, titre, question, QLineEdit::Normal, reponse, &ok);
        if (ok)
            reponse = texte;
        return ok;
    };
    // Closing the box by other means than Yes counts as a refusal.
    d.Demander = [](QWidget* parent, const QString& titre, const TxMessageBoite& question) {
        return Boite(parent, QMessageBox::Question, titre, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    };
    d.Informer = [](QWidget* parent, const QString& titre, const TxMessageBoite& texte) {
        Boite(parent, QMessageBox::Information, titre, texte, QMessageBox::Ok, QMessageBox::Ok);
    };
    d.Erreur = [](QWidget* parent, const QString& titre, const TxMessageBoite& texte) {
        Boite(parent, QMessageBox::Critical, titre, texte, QMessageBox::Ok, QMessageBox::Ok);
    };
    d.OuvrirUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return d;
}

// Built on the first call and returned by reference, so a replaced entry holds for later callers
// too.
TxDialoguesMigration& DialoguesMigration()
{
    static TxDialoguesMigration table = DialoguesSysteme();
    return table;
}

} // namespace zov
