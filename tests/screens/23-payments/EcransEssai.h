/*
 * Runs a screen in a test with nobody at the keyboard. SetUp points the hooks SurMontrerModal and
 * SurDonneesChangees at lambdas that write into the fixture's own lists, and Ecran builds a view
 * in a window and activates it. A test queues answers with Repondre before the action that opens
 * the boxes, then reads FBoites, FTitres and FAnnonces. The row lookups read the view's source,
 * not painted cells.
 */
#pragma once
// The fixture of the schedule and dunning screens: an administrator signed
// in, the boxes shown recorded, each dialog answered by the next answer
// queued (else its only button, else the default answer).
#include "core/Session.h"
#include "tests/data/payments/EncaissementsDeTest.h"
#include "tests/data/payments/ReglementsDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/Fichier.h"
#include "ui/lists/Grille.h"

#include <QCoreApplication>
#include <QDialog>

#include <deque>
#include <functional>
#include <memory>

namespace zov::test {

class EcranEcheances : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(QStringLiteral(" | "));
            FTitres << d->windowTitle();
            if (!FReponses.empty()) {
                // Taken off the queue before it runs, so an answer that itself opens a box meets
                // the next answer and not itself.
                auto r = FReponses.front();
                FReponses.pop_front();
                return r(d);
            }
            const auto boutons = d->findChildren<TZov_Bouton*>();
            if (boutons.size() == 1)
                return boutons[0]->ModalResult();
            return FReponse;
        };
        SurDonneesChangees = [this](const QString& cle) { FAnnonces << cle; };
    }
    void TearDown() override
    {
        // The window goes while the session and the database are still up; the hooks are cleared
        // next because their lambdas capture this fixture.
        FFenetre.reset();
        SurMontrerModal = nullptr;
        SurDonneesChangees = nullptr;
        Session().Fermer();
        TestBaseEmbarquee::TearDown();
    }
    template <class V>
    V* Ecran(const QString& cle)
    {
        // A second call destroys the window of the first, so a test holds one screen at a time.
        FFenetre = std::make_unique<TxFenetreEssai>(1400, 500);
        auto* v = new V;
        v->SetCle(cle);
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
    // First matching row, or -1; the text must match exactly.
    static int Ligne(TxVueFichier* v, const char* colonne, const QString& valeur)
    {
        for (int i = 0; i < v->Source()->NbLignes(); ++i)
            if (v->Source()->Valeur(i, QString::fromLatin1(colonne)) == valeur)
                return i;
        return -1;
    }
    static int LigneDeCle(TxVueFichier* v, qint64 id)
    {
        for (int i = 0; i < v->Source()->NbLignes(); ++i)
            if (v->Source()->Cle(i) == QString::number(id))
                return i;
        return -1;
    }
    // The marker tells a missing row from an empty cell.
    static QString Texte(TxVueFichier* v, qint64 id, const char* colonne)
    {
        const int l = LigneDeCle(v, id);
        return l < 0 ? QStringLiteral("<absente>") : v->Source()->Valeur(l, QString::fromLatin1(colonne));
    }
    // The function receives the dialog, so it can fill fields before returning the result.
    void Repondre(std::function<int(QDialog*)> r) { FReponses.push_back(std::move(r)); }
    void Repondre(int resultat)
    {
        FReponses.push_back([resultat](QDialog*) { return resultat; });
    }

    std::unique_ptr<TxFenetreEssai> FFenetre;
    QStringList FBoites, FTitres, FAnnonces;
    std::deque<std::function<int(QDialog*)>> FReponses;
    int FReponse = int(mrCancel);
};

} // namespace zov::test
