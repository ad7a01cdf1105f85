// The send-by-e-mail dialog against the local SMTP peer: what is confirmed
// is what arrives; refusals stay on their field or in the status line, the
// dialog open and everything typed kept.
#include "tests/platform/net/PairSmtp.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Courriel.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

class Courriel : public ::testing::Test {
protected:
    TxEtatUi FEtat;
    void SetUp() override { ForcerPixelsParPouce(96); }
    void TearDown() override { SurMontrerModal = nullptr; }
    static TxReglagesMessagerie Reglages(int port)
    {
        TxReglagesMessagerie r;
        r.Serveur = QStringLiteral("127.0.0.1");
        r.Port = port;
        r.Securite = QStringLiteral("AUCUNE");
        r.Expediteur = QStringLiteral("atelier@garage.fr");
        r.NomExpediteur = QStringLiteral("Garage du Pont");
        r.DelaiS = 5;
        return r;
    }
    static TZov_Champ* Ch(QDialog* d, const char* nom) { return d->findChild<TZov_Champ*>(QString::fromLatin1(nom)); }
    static QString Statut(QDialog* d) { return d->findChild<TZov_Etiquette*>(QStringLiteral("Statut"))->Texte(); }
};

TEST_F(Courriel, CeQuiEstConfirmeArrive)
{
    TxPairSmtp pair;
    TxCourriel c;
    c.Destinataires = {QStringLiteral("client@exemple.fr")};
    c.Objet = QStringLiteral("Votre facture");
    c.Texte = QStringLiteral("Bonjour,\r\nci-joint.");
    int vu = 0;
    QStringList messages;
    SurMontrerModal = [&](QDialog* d) {
        ++vu;
        if (vu == 1) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Envoyer par e-mail"));
            EXPECT_EQ(d->findChild<TZov_Etiquette*>(QStringLiteral("Compte"))->Texte(),
                      QStringLiteral("De : \"Garage du Pont\" <atelier@garage.fr>  -  par 127.0.0.1"));
            EXPECT_EQ(d->findChild<TZov_Etiquette*>(QStringLiteral("Pieces"))->Texte(), QStringLiteral("Aucune pièce jointe"));
            EXPECT_EQ(Ch(d, "A")->Texte(), QStringLiteral("client@exemple.fr"));
            Ch(d, "A")->SetTexte(QStringLiteral(" a@x.fr, b@y.fr; "));
            Ch(d, "Cc")->SetTexte(QStringLiteral("pas-une-adresse"));
            return mrOk;
        }
        if (vu == 2) {
            messages << Ch(d, "Cc")->Message();
            EXPECT_EQ(pair.NbConnexions(), 0);
            Ch(d, "Cc")->SetTexte(QString());
            Ch(d, "Objet")->SetTexte(QStringLiteral("   "));
            return mrOk;
        }
        if (vu == 3) {
            messages << Ch(d, "Objet")->Message();
            Ch(d, "Objet")->SetTexte(QStringLiteral("  Votre facture n° 12 "));
            d->findChild<TZov_Memo*>(QStringLiteral("Message"))->SetTexte(QStringLiteral("Bonjour,\r\nvoici."));
            return mrOk;
        }
        ADD_FAILURE() << "montré une fois de trop";
        return mrCancel;
    };
    ASSERT_TRUE(xSaisirCourriel(Reglages(pair.PortClair()), c));
    EXPECT_EQ(messages, QStringList({QStringLiteral("« pas-une-adresse » n'est pas une adresse valide"),
                                     QStringLiteral("Un objet, pour le destinataire")}));
    EXPECT_EQ(c.Destinataires, QStringList({QStringLiteral("a@x.fr"), QStringLiteral("b@y.fr")}));
    EXPECT_EQ(c.Objet, QStringLiteral("Votre facture n° 12"));
    const auto recus = pair.Messages();
    ASSERT_EQ(recus.size(), 1);
    const QJsonObject m = recus[0];
    EXPECT_EQ(m.value(QStringLiteral("objet")).toString(), QStringLiteral("Votre facture n° 12"));
    QStringList a;
    for (const QJsonValue& v : m.value(QStringLiteral("enveloppe")).toObject().value(QStringLiteral("a")).toArray())
        a << v.toString();
    EXPECT_EQ(a, QStringList({QStringLiteral("a@x.fr"), QStringLiteral("b@y.fr")}));
    EXPECT_TRUE(m.value(QStringLiteral("corps")).toString().contains(QStringLiteral("voici.")));
}

TEST_F(Courriel, RefusDuServiceDansLaLigneDEtat)
{
    TxCourriel c;
    c.Destinataires = {QStringLiteral("client@exemple.fr")};
    c.Objet = QStringLiteral("Essai");
    c.PiecesJointes = {QStringLiteral("/tmp/dossier/Facture 12.pdf")};
    int vu = 0;
    QStringList statuts;
    SurMontrerModal = [&](QDialog* d) {
        ++vu;
        if (vu == 1) {
            EXPECT_EQ(d->findChild<TZov_Etiquette*>(QStringLiteral("Compte"))->Texte(),
                      QStringLiteral("Aucun serveur de messagerie n'est réglé (Paramètres ▸ Messagerie) : l'envoi sera refusé."));
            EXPECT_EQ(d->findChild<TZov_Etiquette*>(QStringLiteral("Pieces"))->Texte(),
                      QStringLiteral("Pièce(s) jointe(s) : \nFacture 12.pdf"));
            Ch(d, "Cci")->SetTexte(QStringLiteral("moi@garage.fr"));
            return mrOk;
        }
        statuts << Statut(d);
        EXPECT_EQ(Ch(d, "Cci")->Texte(), QStringLiteral("moi@garage.fr")); // kept
        return mrCancel;
    };
    TxReglagesMessagerie sans;
    EXPECT_FALSE(xSaisirCourriel(sans, c));
    EXPECT_EQ(statuts, QStringList({QStringLiteral("Aucun serveur de messagerie n'est réglé : Paramètres ▸ Messagerie.")}));
    // Cancelled after an attempt: the fields of that attempt.
    EXPECT_EQ(c.CopieCachee, QStringList({QStringLiteral("moi@garage.fr")}));
}

TEST_F(Courriel, CaractereDeControleRefuseParLaMessagerie)
{
    TxPairSmtp pair;
    TxCourriel c;
    c.Destinataires = {QStringLiteral("client@exemple.fr")};
    c.Objet = QStringLiteral("Essai\rBcc: espion@ailleurs.fr");
    QStringList statuts;
    int vu = 0;
    SurMontrerModal = [&](QDialog* d) {
        if (vu++ == 0)
            return mrOk;
        statuts << Statut(d);
        return mrCancel;
    };
    EXPECT_FALSE(xSaisirCourriel(Reglages(pair.PortClair()), c));
    ASSERT_EQ(statuts.size(), 1);
    EXPECT_FALSE(statuts[0].isEmpty());
    EXPECT_EQ(pair.NbConnexions(), 0);
}

} // namespace
