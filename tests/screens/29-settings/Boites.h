#pragma once
// The message boxes and dialogs shown during a test, noted with their texts
// and buttons, and answered in order by the test's answers.
#include "tests/support/Texte.h"
#include "ui/forms/EnvoiCourriels.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"

#include <QDialog>
#include <QStringList>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <ostream>

// Failures show the texts, not their bytes.
namespace zov::test {

struct TxBoiteVue {
    QString Titre;
    QString Texte;      // the labels, joined by " | "
    QStringList Boutons; // captions, in creation order
    TxGenreDialogue Genre = TxGenreDialogue::gdInfo; // its icon
};

class TxBoites {
public:
    using Reponse = std::function<int(QDialog*)>;
    TxBoites()
    {
        SurMontrerModal = [this](QDialog* d) {
            // The window of a mail send is no question: it runs to its end.
            if (BoutonArreterEnvoi(d))
                return int(mrOk);
            TxBoiteVue b;
            b.Titre = d->windowTitle();
            if (auto* p = d->findChild<TxPastilleDialogue*>())
                b.Genre = p->Genre();
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            b.Texte = textes.join(QStringLiteral(" | "));
            for (TZov_Bouton* x : d->findChildren<TZov_Bouton*>())
                b.Boutons << x->Libelle();
            Vues.push_back(b);
            if (FReponses.empty()) {
                // A box with one button is acknowledged; anything else is a surprise.
                const auto boutons = d->findChildren<TZov_Bouton*>();
                if (boutons.size() == 1)
                    return boutons[0]->ModalResult();
                ADD_FAILURE() << "boîte imprévue : " << qPrintable(b.Titre + QStringLiteral(" | ") + b.Texte);
                return mrCancel;
            }
            Reponse r = FReponses.front();
            FReponses.pop_front();
            return r(d);
        };
    }
    ~TxBoites() { SurMontrerModal = nullptr; }
    TxBoites(const TxBoites&) = delete;
    TxBoites& operator=(const TxBoites&) = delete;

    void Repondre(Reponse r) { FReponses.push_back(std::move(r)); }
    // The button of that caption.
    void Cliquer(const QString& libelle, std::function<void(QDialog*)> avant = {})
    {
        Repondre([libelle, avant](QDialog* d) {
            if (avant)
                avant(d);
            for (TZov_Bouton* x : d->findChildren<TZov_Bouton*>())
                if (x->Libelle() == libelle)
                    return x->ModalResult();
            ADD_FAILURE() << "pas de bouton " << qPrintable(libelle);
            return mrCancel;
        });
    }
    void Echap() { Repondre([](QDialog*) { return mrCancel; }); }
    bool ToutRepondu() const { return FReponses.empty(); }

    std::vector<TxBoiteVue> Vues;

private:
    std::deque<Reponse> FReponses;
};

} // namespace zov::test
