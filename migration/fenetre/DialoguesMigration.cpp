#include "migration/fenetre/DialoguesMigration.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace zov {

TxDialoguesMigration DialoguesSysteme()
{
    TxDialoguesMigration d;
    d.ChoisirDossier = [](QWidget* parent, const QString& titre, const QString& depart) {
        return QFileDialog::getExistingDirectory(parent, titre, depart, QFileDialog::ShowDirsOnly);
    };
    d.Saisir = [](QWidget* parent, const QString& titre, const QString& question, QString& reponse) {
        bool ok = false;
        const QString texte = QInputDialog::getText(parent, titre, question, QLineEdit::Normal, reponse, &ok);
        if (ok)
            reponse = texte;
        return ok;
    };
    d.Demander = [](QWidget* parent, const QString& titre, const QString& question) {
        return QMessageBox::question(parent, titre, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };
    d.Informer = [](QWidget* parent, const QString& titre, const QString& texte) { QMessageBox::information(parent, titre, texte); };
    d.Erreur = [](QWidget* parent, const QString& titre, const QString& texte) { QMessageBox::critical(parent, titre, texte); };
    d.OuvrirUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return d;
}

TxDialoguesMigration& DialoguesMigration()
{
    static TxDialoguesMigration table = DialoguesSysteme();
    return table;
}

} // namespace zov
