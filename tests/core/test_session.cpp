/*
 * Checks who may do what in the current session, and how the workstation is named. A right is
 * looked up by a dotted key, from the key itself up through its parents, and the nearest row
 * decides. The administrator flag, hidden purchase prices and an open archive then change the
 * answer. Session() is shared by all the tests, so the fixture closes it after each one.
 */
#include "core/Session.h"

#include <gtest/gtest.h>

using namespace zov;

namespace {

class Droits : public ::testing::Test {
protected:
    // Both the session and the archive hook outlive a test; a hook left in place would refuse
    // writing rights in the tests that follow.
    void TearDown() override
    {
        Session().Fermer();
        SurArchiveOuverte() = nullptr;
    }
    // Rights are replaced on every call, so leaving them out clears those of an earlier call.
    void Ouvrir(bool admin, const TxDictionnaireDroits& droits = {})
    {
        TxUtilisateur u;
        u.Id = 5;
        u.Code = QStringLiteral("MARC");
        u.EstAdmin = admin;
        Session().Ouvrir(u);
        Session().DefinirDroits(droits);
    }
};

TEST_F(Droits, SessionFermeeRefuseTout)
{
    // Rights are present but no session is open: even ACCUEIL is refused. The fine options are not
    // restrictive in that state, -1 meaning no discount limit.
    Session().DefinirDroits({{QStringLiteral("VENTES"), TxDroits{dVoir}}});
    EXPECT_FALSE(Session().A(QStringLiteral("VENTES"), dVoir));
    EXPECT_FALSE(Session().A(QStringLiteral("ACCUEIL"), dVoir));
    EXPECT_FALSE(Session().AExplicite(QStringLiteral("VENTES"), dVoir));
    EXPECT_TRUE(Session().VoitPrixAchat());
    EXPECT_EQ(Session().RemiseMax(), -1);
    EXPECT_TRUE(Session().RemiseAdmise(100));
}

TEST_F(Droits, LaCleLaPlusProcheDecide)
{
    // Rows do not add up: for ACHATS.COMMANDES.FICHE the ACHATS.COMMANDES row answers alone, so
    // dCreer is refused although ACHATS grants it. Parents are cut at the dots, so ACHATSX gets
    // nothing from ACHATS. ACCUEIL needs no row.
    Ouvrir(false, {{QStringLiteral("VENTES"), TxDroits{dVoir, dCreer}},
                   {QStringLiteral("achats.commandes"), TxDroits{dVoir}},
                   {QStringLiteral("ACHATS"), TxDroits{dVoir, dCreer}}});
    const struct {
        const char* Cle;
        TxDroit Droit;
        bool Attendu;
    } cas[] = {
        {"ventes.factures.fiche", dCreer, true}, // upper-cased, the grandparent decides
        {"VENTES.FACTURES", dSupprimer, false},
        {"VENTES", dTous, false},                // dTous is a right of its own
        {"ACHATS.COMMANDES.FICHE", dCreer, false}, // the nearer row lacks it
        {"ACHATS.COMMANDES.FICHE", dVoir, true},
        {"ACHATSX", dVoir, false},
        {"STOCK", dVoir, false},
        {"", dVoir, false},
        {"ACCUEIL", dSupprimer, true},
        {"accueil", dVoir, true},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Session().A(QString::fromLatin1(c.Cle), c.Droit), c.Attendu) << c.Cle << " " << int(c.Droit);
    // AExplicite looks at the key itself and does not climb to VENTES.
    EXPECT_FALSE(Session().AExplicite(QStringLiteral("VENTES.FACTURES"), dVoir));
    EXPECT_TRUE(Session().AExplicite(QStringLiteral("ventes"), dCreer));
}

TEST_F(Droits, PrixAchatCachesFermentLesAchats)
{
    Ouvrir(false, {{QStringLiteral("ACHATS"), TxDroits{dVoir, dCreer}}, {QStringLiteral("ACHATSX"), TxDroits{dVoir}}});
    TxOptionsFines o;
    o.VoitPrixAchat = false;
    o.RemiseMax = 10;
    Session().DefinirOptions(o);
    // Hidden purchase prices override the rows for ACHATS and everything below it, but not for
    // ACHATSX, which only begins with the same letters.
    EXPECT_FALSE(Session().A(QStringLiteral("ACHATS"), dVoir));
    EXPECT_FALSE(Session().A(QStringLiteral("ACHATS.FACTURES.FICHE"), dVoir));
    EXPECT_TRUE(Session().A(QStringLiteral("ACHATSX"), dVoir));
    // A small tolerance absorbs rounding: 0.000009 above the limit passes, 0.00002 does not.
    EXPECT_TRUE(Session().RemiseAdmise(10.000009));
    EXPECT_FALSE(Session().RemiseAdmise(10.00002));
    // Zero is a real limit, unlike -1.
    o.RemiseMax = 0;
    Session().DefinirOptions(o);
    EXPECT_TRUE(Session().RemiseAdmise(0.00001));
    EXPECT_FALSE(Session().RemiseAdmise(0.0001));
}

TEST_F(Droits, AdministrateurEtArchive)
{
    Ouvrir(true);
    TxOptionsFines o;
    o.VoitPrixAchat = false;
    o.RemiseMax = 5;
    Session().DefinirOptions(o);
    // An administrator needs no row, and the options set above do not apply to him.
    EXPECT_TRUE(Session().A(QStringLiteral("N.IMPORTE.QUOI"), dTous));
    EXPECT_EQ(Session().RemiseMax(), -1);
    EXPECT_TRUE(Session().VoitPrixAchat());

    // An open archive takes writing rights away even from an administrator; viewing, exporting and
    // printing remain.
    SurArchiveOuverte() = [] { return true; };
    for (TxDroit d : {dCreer, dModifier, dSupprimer, dValider, dTous})
        EXPECT_FALSE(Session().A(QStringLiteral("VENTES"), d)) << int(d);
    for (TxDroit d : {dVoir, dExporter, dImprimer})
        EXPECT_TRUE(Session().A(QStringLiteral("VENTES"), d)) << int(d);
    // AExplicite ignores the archive.
    EXPECT_TRUE(Session().AExplicite(QStringLiteral("VENTES"), dCreer));

    // Non-administrator in an archive: reading follows the rows.
    Ouvrir(false, {{QStringLiteral("VENTES"), TxDroits{dVoir, dCreer}}});
    EXPECT_TRUE(Session().A(QStringLiteral("VENTES"), dVoir));
    EXPECT_FALSE(Session().A(QStringLiteral("VENTES"), dCreer));
    // Refused because the row lacks dExporter, not because of the archive.
    EXPECT_FALSE(Session().A(QStringLiteral("VENTES"), dExporter));
}

TEST_F(Droits, ExigerNommeLeDroitEtLaCleTelleQuelle)
{
    Ouvrir(false, {{QStringLiteral("VENTES"), TxDroits{dVoir}}});
    // The lookup ignores case and climbs to VENTES, while the message below repeats the key as the
    // caller typed it.
    EXPECT_NO_THROW(Session().Exiger(QStringLiteral("Ventes.Avoirs"), dVoir));
    try {
        Session().Exiger(QStringLiteral("Ventes.Avoirs"), dSupprimer);
        FAIL();
    } catch (const EZovDroitRefuse& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Vous n'avez pas le droit de supprimer dans cette fonction (Ventes.Avoirs)."));
    }
    // Every right is named in accented French.
    struct Cas {
        TxDroit Droit;
        const char* Libelle;
    };
    const Cas cas[] = {{dCreer, "créer"}, {dTous, "gérer tout"}, {dValider, "valider"}};
    for (const Cas& c : cas) {
        try {
            Session().Exiger(QStringLiteral("Ventes.Avoirs"), c.Droit);
            ADD_FAILURE() << c.Libelle;
        } catch (const EZovDroitRefuse& e) {
            EXPECT_EQ(e.Message(),
                      QString::fromUtf8("Vous n'avez pas le droit de %1 dans cette fonction (Ventes.Avoirs).").arg(QString::fromUtf8(c.Libelle)));
        }
    }
}

TEST_F(Droits, OuvrirGardeLesDroitsFermerVideTout)
{
    Ouvrir(false, {{QStringLiteral("VENTES"), TxDroits{dVoir}}});
    TxSociete s;
    s.Id = 1;
    Session().DefinirSociete(s);
    EXPECT_GT(Session().OuverteLe().Jours(), 0);
    // A copy, as the user is needed again after Fermer.
    TxUtilisateur u = Session().Utilisateur();
    Session().Ouvrir(u);
    EXPECT_TRUE(Session().A(QStringLiteral("VENTES"), dVoir));
    Session().Fermer();
    EXPECT_FALSE(Session().EstOuverte());
    EXPECT_EQ(Session().Societe().Id, 0);
    EXPECT_EQ(Session().OuverteLe().Jours(), 0);
    // The same user comes back without rights: Fermer dropped them, whereas the reopening above
    // kept them.
    Session().Ouvrir(u);
    EXPECT_FALSE(Session().A(QStringLiteral("VENTES"), dVoir));
}

TEST(Poste, NomDuPoste)
{
    const QString long_ = QString(70, u'P');
    // In a remote session the user name comes first, in capitals, then the client machine, then
    // the server. Locally only the computer name counts. It is trimmed and cut to 60 characters,
    // and INCONNU stands in when nothing is known.
    const struct {
        bool Distante;
        QString Ordinateur, Client, Utilisateur, Attendu;
    } cas[] = {
        {true, QStringLiteral("SRV-TS"), QStringLiteral("PC-ATELIER"), QStringLiteral("jdupont"), QStringLiteral("JDUPONT")},
        {true, QStringLiteral("SRV-TS"), QStringLiteral("PC-ATELIER"), QString(), QStringLiteral("PC-ATELIER")},
        {true, QStringLiteral(" SRV-TS "), QString(), QString(), QStringLiteral("SRV-TS")},
        {false, QStringLiteral("POSTE-3"), QStringLiteral("PC-ATELIER"), QStringLiteral("jdupont"), QStringLiteral("POSTE-3")},
        {false, QString(), QString(), QString(), QStringLiteral("INCONNU")},
        {false, long_, QString(), QString(), long_.left(60)},
    };
    for (const auto& c : cas)
        EXPECT_EQ(NomPosteDepuis(c.Distante, c.Ordinateur, c.Client, c.Utilisateur), c.Attendu);
    EXPECT_FALSE(Session().Poste().isEmpty());
    EXPECT_LE(Session().Poste().size(), 60);
}

} // namespace
