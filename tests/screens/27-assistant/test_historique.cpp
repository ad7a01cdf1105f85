// The history of the assistant's exchanges: newest first, the question cut
// in the list and whole in the dialog, no deletion, and the dialog's text.
#include "assistant/JournalAssistant.h"
#include "core/Connexion.h"
#include "screens/27-assistant/Historique.h"
#include "tests/screens/27-assistant/DossierEcranAssistant.h"
#include "tests/screens/29-settings/Boites.h"
#include "ui/foundation/Memo.h"
#include "ui/lists/Grille.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

class HistoriqueAssistant : public DossierEcranAssistant {
protected:
    std::unique_ptr<TxFenetreEssai> FFenetre;

    void TearDown() override
    {
        FFenetre.reset();
        DossierEcranAssistant::TearDown();
    }
    // One exchange asked at that moment, by the administrator or by nobody.
    static qint64 Echange(const QString& le, TxEchangeAssistant e, int utilisateur = 1)
    {
        if (e.Conversation.isEmpty())
            e.Conversation = QStringLiteral("c-") + le;
        if (e.Issue.isEmpty())
            e.Issue = QStringLiteral("REPONDU");
        const qint64 id = TxAssistantBase::EnregistrerPour(e, utilisateur, QStringLiteral("ATELIER-2"));
        Connexion().ExecuterIsole(QStringLiteral("UPDATE ASSISTANT_ECHANGES SET DEMANDE_LE = '%1' WHERE ID_ECHANGE = %2")
                                      .arg(le)
                                      .arg(id));
        return id;
    }
    TxVueHistoriqueAssistant* Liste()
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1400, 700);
        auto* v = new TxVueHistoriqueAssistant;
        v->SetCle(QStringLiteral("OUTILS.ASSISTANT_HISTORIQUE"));
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
};

TEST_F(HistoriqueAssistant, LePlusRecentDAbordQuestionCoupeeSecondesEntieres)
{
    TxEchangeAssistant ancien;
    ancien.Question = QStringLiteral("Combien de devis ?");
    ancien.DureeMs = 1999;
    ancien.Questions = 1;
    Echange(QStringLiteral("2026-11-02 09:00:00"), ancien);
    TxEchangeAssistant recent;
    recent.Question = QString(500, u'q');
    recent.DureeMs = 2000;
    recent.NbRecherches = 2;
    recent.Questions = 3;
    Echange(QStringLiteral("2026-11-03 10:30:00"), recent, 0);
    TxEchangeAssistant milieu;
    milieu.Question = QStringLiteral("Et les factures ?");
    Echange(QStringLiteral("2026-11-02 17:45:00"), milieu);

    TxVueHistoriqueAssistant* v = Liste();
    ASSERT_TRUE(Attendre([v] { return v->Source()->Charge(); }));
    ASSERT_EQ(v->Source()->NbLignes(), 3);
    EXPECT_EQ(v->Source()->Valeur(0, QStringLiteral("QUESTION")), QString(200, u'q'));
    EXPECT_EQ(v->Source()->Valeur(0, QStringLiteral("UTILISATEUR")), QString());
    EXPECT_EQ(v->Source()->Valeur(0, QStringLiteral("DUREE")).toInt(), 2);
    EXPECT_EQ(v->Source()->Valeur(0, QStringLiteral("QUESTIONS")).toInt(), 3);
    EXPECT_EQ(v->Source()->Valeur(1, QStringLiteral("QUESTION")), u"Et les factures ?");
    EXPECT_EQ(v->Source()->Valeur(1, QStringLiteral("UTILISATEUR")), u"Léa Martin");
    EXPECT_EQ(v->Source()->Valeur(2, QStringLiteral("DUREE")).toInt(), 1);
    QStringList vues;
    for (TxColonneListe* c : v->Source()->ColonnesVisibles())
        vues << c->Titre;
    EXPECT_EQ(vues.join(u'|'), u"Le|Utilisateur|Question|Issue|Recherches|Décomptées|Durée (s)");
}

TEST_F(HistoriqueAssistant, VoirDemandeUneLigneEtRienNeSeSupprime)
{
    TxVueHistoriqueAssistant* v = Liste();
    ASSERT_TRUE(Attendre([v] { return v->Source()->Charge(); }));
    ASSERT_LT(v->Grille()->LigneCourante(), 0);
    TxBoites boites;
    EXPECT_TRUE(v->ExecuterAction(QStringLiteral("VOIR")));
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_EQ(boites.Vues[0].Texte, u"Choisissez d'abord l'échange.");
    boites.Vues.clear();

    TxEchangeAssistant e;
    e.Question = QString(500, u'x');
    e.Reponse = QStringLiteral("Oui.");
    Echange(QStringLiteral("2026-11-03 10:30:00"), e);
    v->Activer();
    ASSERT_TRUE(Attendre([v] { return v->Source()->Charge() && v->Source()->NbLignes() == 1; }));
    EXPECT_TRUE(v->ExecuterAction(QStringLiteral("SUPPRIMER")));
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_EQ(boites.Vues[0].Texte,
              u"L'historique de l'assistant ne se supprime pas : c'est ce qui justifie le compteur des questions.");
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ASSISTANT_ECHANGES"), {}, 0), 1);

    // With a row, the whole question shows in the dialog.
    v->Grille()->AllerA(0);
    QString texte;
    boites.Cliquer(QStringLiteral("Fermer"), [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), u"Un échange avec l'assistant");
        if (auto* m = d->findChild<TZov_Memo*>())
            texte = m->Texte();
    });
    EXPECT_TRUE(v->ExecuterAction(QStringLiteral("VOIR")));
    EXPECT_TRUE(texte.contains(QString(500, u'x')));
    EXPECT_TRUE(boites.ToutRepondu());
}

TEST_F(HistoriqueAssistant, TexteDeLEchange)
{
    struct Cas {
        const char* Nom;
        TxEchangeAssistant E;
        QString Attendu;
    };
    TxEchangeAssistant complet;
    complet.Question = QStringLiteral("Les clients\nde Lyon ?");
    complet.Reponse = QStringLiteral("Deux :\r\nDurand\nMartin");
    complet.Recherches = QStringLiteral("les clients\nSELECT NOM FROM IA_CLIENTS");
    complet.Issue = QStringLiteral("REPONDU");
    TxEchangeAssistant erreur;
    erreur.Question = QStringLiteral("Et alors ?");
    erreur.Issue = QStringLiteral("ERREUR");
    erreur.Erreur = QStringLiteral("  Le service ne répond pas.  ");
    erreur.Recherches = QStringLiteral("   ");
    TxEchangeAssistant efface; // its texts blanked when the assistant was switched off
    efface.Issue = QStringLiteral("REPONDU");
    const Cas cas[] = {
        {"complet", complet,
         u"Question (03/11/2026 10:30)\r\nLes clients\r\nde Lyon ?\r\n\r\nRéponse (REPONDU)\r\nDeux :\r\nDurand\r\nMartin"
         "\r\n\r\nRecherches faites\r\nles clients\r\nSELECT NOM FROM IA_CLIENTS"_qs},
        {"erreur", erreur,
         u"Question (03/11/2026 10:30)\r\nEt alors ?\r\n\r\nRéponse (ERREUR)\r\n\r\nLe service ne répond pas."_qs},
        {"effacé", efface, u"Question (03/11/2026 10:30)\r\n\r\n\r\nRéponse (REPONDU)\r\n"_qs},
    };
    for (const Cas& c : cas) {
        const qint64 id = Echange(QStringLiteral("2026-11-03 10:30:00"), c.E);
        EXPECT_EQ(TxVueHistoriqueAssistant::TexteEchange(id), c.Attendu) << c.Nom;
    }
    EXPECT_TRUE(TxVueHistoriqueAssistant::TexteEchange(999999).isEmpty());
    TxBoites boites;
    TxVueHistoriqueAssistant::MontrerEchange(999999);
    EXPECT_TRUE(boites.Vues.empty());
}

} // namespace
