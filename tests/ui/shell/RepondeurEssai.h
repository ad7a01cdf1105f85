/*
 * Puts a lambda in the SurMontrerModal hook for the object's lifetime, so a dialog passed to it
 * gets its result from a queued function. Queue answers with Puis, Cliquer or Saisir before the
 * action that shows the dialogs, then check Vu and EnAttente.
 */
#pragma once
// The dialogs of a test answered in order: each one is noted (title and
// texts), then given to the next answer of the queue; without one it is
// cancelled.
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/PetitsControles.h"

#include <QDialog>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace zov::test {

class TxRepondeur {
public:
    using Reponse = std::function<int(QDialog*)>;
    TxRepondeur()
    {
        // The lambda holds this, hence no copying, and the destructor empties the hook.
        SurMontrerModal = [this](QDialog* d) {
            QStringList t{d->windowTitle()};
            // Blank labels are skipped: title "Facture" with labels "Total" and " " is noted as
            // "Facture|Total".
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                if (!e->Texte().trimmed().isEmpty())
                    t << e->Texte();
            Vus << t.join(QLatin1Char('|'));
            if (FFile.empty())
                return int(mrCancel);
            Reponse r = FFile.front();
            // Removed before it runs, so a dialog opened by the answer itself takes the next one.
            FFile.pop_front();
            return r(d);
        };
    }
    ~TxRepondeur() { SurMontrerModal = nullptr; }
    TxRepondeur(const TxRepondeur&) = delete;
    TxRepondeur& operator=(const TxRepondeur&) = delete;

    void Puis(Reponse r) { FFile.push_back(std::move(r)); }
    // The button of that label clicked, as a user would.
    void Cliquer(const QString& libelle)
    {
        Puis([libelle](QDialog* d) {
            // Exact label match; the button's ModalResult is returned without sending it a click
            // event.
            for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
                if (b->Libelle() == libelle)
                    return b->ModalResult();
            ADD_FAILURE() << "pas de bouton " << libelle.toStdString();
            return int(mrCancel);
        });
    }
    // The fields named filled, then OK.
    void Saisir(const QList<QPair<QString, QString>>& champs, int resultat = mrOk)
    {
        Puis([champs, resultat](QDialog* d) {
            for (const auto& [nom, texte] : champs) {
                if (nom.isEmpty()) {
                    // An empty name means the first field found, for a dialog whose field has no
                    // object name.
                    d->findChild<TZov_Champ*>()->SetTexte(texte);
                } else if (auto* c = d->findChild<TZov_Champ*>(nom)) {
                    c->SetTexte(texte);
                } else if (auto* m = d->findChild<TZov_Memo*>(nom)) {
                    m->SetTexte(texte);
                } else {
                    // Fails the test, yet the remaining fields are still filled and resultat
                    // returned.
                    ADD_FAILURE() << "pas de champ " << nom.toStdString();
                }
            }
            return resultat;
        });
    }
    bool Vu(const QString& texte) const
    {
        // Case-sensitive substring of the title or texts, over every dialog so far.
        for (const QString& t : Vus)
            if (t.contains(texte))
                return true;
        return false;
    }
    // Zero once every queued answer has been used.
    size_t EnAttente() const { return FFile.size(); }

    QStringList Vus;

private:
    std::deque<Reponse> FFile;
};

} // namespace zov::test
