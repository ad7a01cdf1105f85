// What a caught failure is to a person, decided from its type and the
// engine's codes: kind, French sentence and raw text, without touching the
// connection; and the sentence as it reads after a colon.
#include "core/Connexion.h"
#include "core/Echecs.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/Reconnexion.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Texte.h"

#include <gtest/gtest.h>
#include <ibase.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <thread>

using namespace zov;
using namespace zov::test;

namespace {

fb::EBase Erreur(qint64 code, const QString& texte)
{
    fb::ArgumentStatut a;
    a.Type = isc_arg_gds;
    a.Nombre = code;
    return fb::EBase(texte, {a}, QString());
}

TEST(ClasserEchec, GenrePhraseEtTexteBrut)
{
    const QString inattendue = QStringLiteral("Une erreur inattendue a arrêté l'opération. Le détail technique est noté "
                                              "dans le journal des erreurs de ce poste.");
    const struct {
        const char* Nom;
        std::function<void()> Lever;
        TxGenreEchec Genre;
        QString Phrase;
        const char* Brut; // the start of the raw text; nullptr: none
    } cas[] = {
        {"abandon", [] { throw EAbandon(); }, TxGenreEchec::geAbandon, QString(), nullptr},
        {"serveur perdu",
         [] { throw Erreur(isc_network_error, QStringLiteral("Error reading data from the connection.")); },
         TxGenreEchec::geServeurAbsent,
         QStringLiteral("Le serveur Firebird ne répond pas ; ce qui est à l'écran est gardé, réessayez quand il sera "
                        "revenu."),
         "EBase : Error reading"},
        {"conflit de verrou", [] { throw Erreur(isc_lock_conflict, QStringLiteral("lock conflict on no wait")); },
         TxGenreEchec::geExplique,
         QStringLiteral("Fiche en cours de modification sur un autre poste. Réessayez dans un instant."),
         "EBase : lock conflict"},
        {"moteur sans traduction", [] { throw Erreur(isc_random, QStringLiteral("something odd")); },
         TxGenreEchec::geDefaut,
         QStringLiteral("La base de données a refusé l'opération. Le détail technique est noté dans le journal des "
                        "erreurs de ce poste."),
         "EBase : something odd"},
        {"bibliothèque cliente", [] { throw fb::EPilote(QStringLiteral("vendor library not loaded")); },
         TxGenreEchec::geExplique,
         QStringLiteral("Bibliothèque cliente Firebird introuvable ou de mauvaise architecture. Une application 64 bits "
                        "exige une bibliothèque fbclient 64 bits."),
         "EPilote : vendor library"},
        {"couche cliente", [] { throw fb::EPilote(QStringLiteral("Paramètre inconnu : X")); }, TxGenreEchec::geDefaut,
         QStringLiteral("Paramètre inconnu : X"), "EPilote : Paramètre inconnu"},
        {"message du programme", [] { throw EZov(QStringLiteral("Ce code est déjà pris.")); }, TxGenreEchec::geExplique,
         QStringLiteral("Ce code est déjà pris."), nullptr},
        {"exception du programme sans texte", [] { throw EZov(QString()); }, TxGenreEchec::geDefaut,
         QStringLiteral("L'opération a échoué sans autre précision."), ""},
        {"bibliothèque standard", [] { throw std::runtime_error("basic_string::_M_create"); }, TxGenreEchec::geDefaut,
         inattendue, ""},
        {"mémoire", [] { throw std::bad_alloc(); }, TxGenreEchec::geDefaut,
         QStringLiteral("La mémoire de ce poste ne suffit pas pour cette opération : fermez des fenêtres ou d'autres "
                        "programmes, puis réessayez."),
         ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        try {
            c.Lever();
            FAIL();
        } catch (const std::exception& e) {
            const TxEchec x = ClasserEchec(e);
            EXPECT_EQ(int(x.Genre), int(c.Genre));
            EXPECT_EQ(x.Phrase.Texte(), c.Phrase);
            EXPECT_EQ(x.Explique(), c.Genre != TxGenreEchec::geDefaut);
            if (!c.Brut)
                EXPECT_TRUE(x.Brut.isEmpty()) << x.Brut.toStdString();
            else
                EXPECT_TRUE(!x.Brut.isEmpty() && x.Brut.contains(QString::fromUtf8(c.Brut))) << x.Brut.toStdString();
        }
    }
}

// Making the sentence of a lost server marks nothing: the loss is
// signalled where the connection meets it, never by the one who says it.
TEST(ClasserEchec, LaPhraseNeMarquePasLaConnexion)
{
    BaseDeTest base(ModeBase::Embarque);
    Connexion().Ouvrir(base.Params());
    const fb::EBase perdu = Erreur(isc_network_error, QStringLiteral("Error writing data to the connection."));
    EXPECT_EQ(ClasserEchec(perdu).Genre, TxGenreEchec::geServeurAbsent);
    EXPECT_EQ(TxConnexion::TraduireErreurOuMessage(perdu).Texte(), TexteServeurAbsent());
    EXPECT_FALSE(TxReconnexion::Perdue(Connexion()));
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), {}, 0), 1);
    Connexion().Fermer();
}

// The reason as PhraseAvecRaison puts it after the colon.
QString RaisonApresDeuxPoints(const TxPhrase& raison)
{
    const QString tete = QStringLiteral("Tête : ");
    const QString t = PhraseAvecRaison(QStringLiteral("Tête"), raison).Texte();
    EXPECT_TRUE(t.startsWith(tete)) << t.toStdString();
    return t.mid(tete.size());
}

TEST(ClasserEchec, LaRaisonApresDeuxPoints)
{
    // The program's own sentences: an ordinary first word is lowered, a
    // code, an acronym or a product's name is not.
    const struct {
        const char *Avant, *Apres;
    } cas[] = {
        {"Le serveur Firebird ne répond pas.", "le serveur Firebird ne répond pas."},
        {"L'opération a échoué.", "l'opération a échoué."},
        {"Écrivez un code.", "écrivez un code."},
        {"Ce mode de règlement est utilisé.", "ce mode de règlement est utilisé."},
        {"Choisissez le dépôt.", "choisissez le dépôt."},
        {"TVA inconnue.", "TVA inconnue."},
        {"Zov Rorade doit être mis à jour.", "Zov Rorade doit être mis à jour."},
        {"Firebird refuse.", "Firebird refuse."},
        {"« Code » est obligatoire.", "« Code » est obligatoire."},
        {"déjà en minuscules.", "déjà en minuscules."},
        {"A2 est déjà pris.", "A2 est déjà pris."},
        {"P1 : la remise va de 0 à 100 %.", "P1 : la remise va de 0 à 100 %."},
        {"ECROU est déjà dans cet inventaire.", "ECROU est déjà dans cet inventaire."},
        {"Ab2c est un code.", "Ab2c est un code."},
        {"3 lignes restent.", "3 lignes restent."},
        {"", ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(RaisonApresDeuxPoints(TxPhrase::DuProgramme(QString::fromUtf8(c.Avant))), QString::fromUtf8(c.Apres))
            << c.Avant;

    // A value a placeholder put first is never changed, whatever its shape:
    // a name reads like an ordinary word, a common word may be a name.
    const QString modele = QStringLiteral("%s est déjà dans un autre inventaire en cours de ce dépôt.");
    for (const char* valeur : {"A2", "P1", "Dupont", "Martin", "Garage Martin", "Commande", "ECROU", "la", "12"}) {
        const TxPhrase phrase = Format(modele, {QString::fromUtf8(valeur)});
        EXPECT_TRUE(phrase.TeteValeur()) << valeur;
        EXPECT_EQ(RaisonApresDeuxPoints(phrase), phrase.Texte()) << valeur;
    }
    // Made on another thread, it says the same.
    TxPhrase ailleurs;
    std::thread([&] { ailleurs = Format(modele, {QStringLiteral("Durand")}); }).join();
    EXPECT_EQ(RaisonApresDeuxPoints(ailleurs), ailleurs.Texte());
    // The same name written after a word of the sentence: an ordinary sentence.
    EXPECT_EQ(RaisonApresDeuxPoints(Format(QStringLiteral("Le client %s a une facture."), {QStringLiteral("Dupont")})),
              QStringLiteral("le client Dupont a une facture."));
    // A lone value is a value.
    EXPECT_EQ(RaisonApresDeuxPoints(Format(QStringLiteral("%s"), {QStringLiteral("Rangez")})), QStringLiteral("Rangez"));
}

// A heading and its reason meet in one place: the reason after the colon as
// its writer decides, the rest of the sentence after it, and the sentence
// opened by a value when its heading is.
TEST(ClasserEchec, PhraseAvecRaison)
{
    const TxPhrase valeur = Format(QStringLiteral("%s tient le fichier"), {QStringLiteral("Dupont")});
    const struct {
        const char* Nom;
        TxPhrase Tete;
        TxPhrase Raison;
        QString Suite;
        const char* Attendue;
        bool TeteValeur;
    } cas[] = {
        {"mot du programme", TxPhrase::DuProgramme(QStringLiteral("Échec")),
         TxPhrase::DuProgramme(QStringLiteral("Le serveur ne répond pas.")), {}, "Échec : le serveur ne répond pas.", false},
        {"valeur en tête de la raison", TxPhrase::DuProgramme(QStringLiteral("La sauvegarde a échoué")), valeur, {},
         "La sauvegarde a échoué : Dupont tient le fichier", false},
        {"sigle", TxPhrase::DuProgramme(QStringLiteral("Du")), TxPhrase::DuProgramme(QStringLiteral("TVA inconnue")),
         QStringLiteral("."), "Du : TVA inconnue.", false},
        {"tête d'une valeur", valeur, TxPhrase::DuProgramme(QStringLiteral("Réessayez plus tard")),
         QStringLiteral(" (rien n'a changé)"), "Dupont tient le fichier : réessayez plus tard (rien n'a changé)", true},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(PhraseAvecRaison(c.Tete, c.Raison, c.Suite), TxPhrase(QString::fromUtf8(c.Attendue), c.TeteValeur)) << c.Nom;
        if (!c.Tete.TeteValeur())
            EXPECT_EQ(PhraseAvecRaison(c.Tete.Texte(), c.Raison, c.Suite), PhraseAvecRaison(c.Tete, c.Raison, c.Suite)) << c.Nom;
    }
}

// A refusal reads the same whatever was formatted before it: who wrote its
// first word travels with it, in its exception and its classification,
// never in a memory of recent sentences.
TEST(ClasserEchec, UnRefusSeLitPareilApresMilleAutresFormats)
{
    const auto refus = [](const QString& modele, const QString& valeur) {
        try {
            throw EZov(Format(modele, {valeur}));
        } catch (const std::exception& e) {
            return PhraseAvecRaison(EchecDe(QStringLiteral("La suppression"), TxObjet::Le(QStringLiteral("client C1"))),
                                    ClasserEchec(e).Phrase)
                .Texte();
        }
    };
    const QString nom = QStringLiteral("%s n'a pas de compte : il ne se supprime pas.");
    const QString mot = QStringLiteral("La base %s n'est pas à jour.");
    const QString dupont = refus(nom, QStringLiteral("Dupont"));
    const QString garage = refus(nom, QStringLiteral("Garage Martin"));
    const QString base = refus(mot, QStringLiteral("DEMO"));
    EXPECT_EQ(dupont, QStringLiteral("La suppression du client C1 n'a pas abouti : Dupont n'a pas de compte : il ne se supprime pas."));
    EXPECT_EQ(garage,
              QStringLiteral("La suppression du client C1 n'a pas abouti : Garage Martin n'a pas de compte : il ne se supprime pas."));
    EXPECT_EQ(base, QStringLiteral("La suppression du client C1 n'a pas abouti : la base DEMO n'est pas à jour."));
    for (int i = 0; i < 1000; ++i) {
        (void)Format(nom, {QStringLiteral("Client %1").arg(i)});
        (void)Format(QStringLiteral("%s"), {QStringLiteral("La base")});
        (void)Format(mot, {i});
    }
    EXPECT_EQ(refus(nom, QStringLiteral("Dupont")), dupont);
    EXPECT_EQ(refus(nom, QStringLiteral("Garage Martin")), garage);
    EXPECT_EQ(refus(mot, QStringLiteral("DEMO")), base);
}

// Raised over another failure, an exception is what its cause is: a lost
// server stays one, a memory fault a fault, a refusal a refusal; its
// sentence says what did not happen, then why, with the right case.
TEST(ClasserEchec, UneExceptionLeveeSurUneAutreGardeSonGenre)
{
    const auto relevee = [](const std::function<void()>& f) -> TxEchec {
        try {
            try {
                f();
            } catch (const std::exception& e) {
                throw EZov(PhraseAvecCause(Format(QStringLiteral("La sauvegarde de %s a échoué"), {QStringLiteral("DEMO")}), e),
                           std::current_exception());
            }
        } catch (const std::exception& e) {
            return ClasserEchec(e);
        }
        return {};
    };
    const TxEchec perdu = relevee([] { throw Erreur(isc_network_error, QStringLiteral("Error writing data to the connection.")); });
    EXPECT_EQ(perdu.Genre, TxGenreEchec::geServeurAbsent);
    EXPECT_EQ(perdu.Phrase.Texte(),
              PhraseAvecRaison(QStringLiteral("La sauvegarde de DEMO a échoué"), TxPhrase::DuProgramme(TexteServeurAbsent())).Texte());
    EXPECT_TRUE(perdu.Phrase.Texte().startsWith(QStringLiteral("La sauvegarde de DEMO a échoué : le serveur Firebird ne répond pas")));
    EXPECT_FALSE(perdu.Brut.isEmpty());
    const TxEchec memoire = relevee([] { throw std::bad_alloc(); });
    EXPECT_EQ(memoire.Genre, TxGenreEchec::geDefaut);
    EXPECT_FALSE(memoire.Explique());
    EXPECT_TRUE(memoire.Phrase.Texte().startsWith(QStringLiteral("La sauvegarde de DEMO a échoué : la mémoire de ce poste")));
    const TxEchec refus = relevee([] { throw EZov(Format(QStringLiteral("%s tient le fichier."), {QStringLiteral("Dupont")})); });
    EXPECT_EQ(refus.Genre, TxGenreEchec::geExplique);
    EXPECT_EQ(refus.Phrase.Texte(), QStringLiteral("La sauvegarde de DEMO a échoué : Dupont tient le fichier."));
    EXPECT_EQ(relevee([] { throw EAbandon(); }).Genre, TxGenreEchec::geAbandon);
    // The engine's codes are read through the cause.
    try {
        try {
            throw Erreur(isc_network_error, QStringLiteral("Error writing data to the connection."));
        } catch (const std::exception&) {
            throw EZov(QStringLiteral("Contexte"), std::current_exception());
        }
    } catch (const std::exception& e) {
        EXPECT_TRUE(EstServeurPerdu(e));
    }
}

// Made in a handler, whatever it caught, an exception keeps its cause: a
// refusal raised over a lost server stays a lost server. One that explains
// the code it recognised is only what it says, and the engine's own error
// is what the engine said, even made in a handler.
TEST(ClasserEchec, UnRefusFaitDansLeGestionnaireGardeSaCause)
{
    const auto attrape = [](const std::function<void()>& f) -> std::exception_ptr {
        try {
            f();
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    };
    const auto verifier = [](const std::exception_ptr& x, const std::function<void(const std::exception&)>& f) {
        ASSERT_TRUE(x);
        try {
            std::rethrow_exception(x);
        } catch (const std::exception& e) {
            f(e);
        }
    };
    verifier(attrape([] {
                 try {
                     throw Erreur(isc_network_error, QStringLiteral("Error writing data to the connection."));
                 } catch (const fb::EBase&) {
                     throw EZov(QStringLiteral("Le client n'a pas été enregistré."));
                 }
             }),
             [](const std::exception& e) {
                 const TxEchec x = ClasserEchec(e);
                 EXPECT_EQ(x.Genre, TxGenreEchec::geServeurAbsent);
                 EXPECT_EQ(x.Phrase.Texte(), QStringLiteral("Le client n'a pas été enregistré."));
                 EXPECT_FALSE(x.Brut.isEmpty());
                 EXPECT_TRUE(EstServeurPerdu(e));
             });
    verifier(attrape([] {
                 try {
                     throw Erreur(isc_lock_conflict, QStringLiteral("lock conflict on no wait transaction"));
                 } catch (const std::exception& x) {
                     if (EstConflitVerrou(x))
                         throw EchecExplique(EZov(QStringLiteral("Un autre poste enregistre ce client : réessayez.")));
                     throw;
                 }
             }),
             [](const std::exception& e) {
                 const TxEchec x = ClasserEchec(e);
                 EXPECT_EQ(x.Genre, TxGenreEchec::geExplique);
                 EXPECT_EQ(x.Phrase.Texte(), QStringLiteral("Un autre poste enregistre ce client : réessayez."));
                 EXPECT_TRUE(x.Brut.isEmpty());
                 EXPECT_FALSE(EstConflitVerrou(e));
             });
    verifier(attrape([] {
                 try {
                     throw EZov(QStringLiteral("Refus"));
                 } catch (...) {
                     throw Erreur(isc_network_error, QStringLiteral("Error writing data to the connection."));
                 }
             }),
             [](const std::exception& e) {
                 EXPECT_FALSE(CauseDe(e));
                 EXPECT_EQ(ClasserEchec(e).Genre, TxGenreEchec::geServeurAbsent);
                 EXPECT_EQ(ClasserEchec(e).Phrase.Texte(), TexteServeurAbsent());
             });
    // The person's abandon stays silent, made in a handler or not.
    verifier(attrape([] {
                 try {
                     throw Erreur(isc_network_error, QStringLiteral("Error writing data to the connection."));
                 } catch (...) {
                     throw EAbandon();
                 }
             }),
             [](const std::exception& e) {
                 EXPECT_EQ(ClasserEchec(e).Genre, TxGenreEchec::geAbandon);
                 EXPECT_FALSE(EstServeurPerdu(e));
             });
}

// « de » contracts with the article the object was given, whatever its
// text begins with: a noun that starts like an article keeps its own.
TEST(EchecDe, LaContractionSuitLArticleDonne)
{
    const struct {
        TxObjet Objet;
        const char *Texte, *EnTete, *Echec;
    } cas[] = {
        {TxObjet::Le(QStringLiteral("mode de règlement VIR45FM")), "le mode de règlement VIR45FM", "Le mode de règlement VIR45FM",
         "La suppression du mode de règlement VIR45FM n'a pas abouti"},
        {TxObjet::La(QStringLiteral("banque BQ1")), "la banque BQ1", "La banque BQ1", "La suppression de la banque BQ1 n'a pas abouti"},
        {TxObjet::L(QStringLiteral("archive")), "l'archive", "L'archive", "La suppression de l'archive n'a pas abouti"},
        {TxObjet::Les(QStringLiteral("prix")), "les prix", "Les prix", "La suppression des prix n'a pas abouti"},
        {TxObjet::Sans(QStringLiteral("client")), "client", "Client", "La suppression de client n'a pas abouti"},
        {TxObjet::Sans(QStringLiteral("un avoir")), "un avoir", "Un avoir", "La suppression d'un avoir n'a pas abouti"},
        {TxObjet::Formes(QStringLiteral("l'avoir"), QStringLiteral("de l'avoir")).Suivi(QStringLiteral("AV-3")), "l'avoir AV-3",
         "L'avoir AV-3", "La suppression de l'avoir AV-3 n'a pas abouti"},
        // Nouns that begin as an article would, read by no prefix.
        {TxObjet::Le(QStringLiteral("lexique")), "le lexique", "Le lexique", "La suppression du lexique n'a pas abouti"},
        {TxObjet::La(QStringLiteral("lessive")), "la lessive", "La lessive", "La suppression de la lessive n'a pas abouti"},
        {TxObjet::Defini(QStringLiteral("échéance"), true), "l'échéance", "L'échéance", "La suppression de l'échéance n'a pas abouti"},
        {TxObjet::Defini(QStringLiteral("client"), false).Suivi(QStringLiteral("C1")), "le client C1", "Le client C1",
         "La suppression du client C1 n'a pas abouti"},
        {TxObjet::Le(QStringLiteral("client")).Suivi(QString()), "le client", "Le client", "La suppression du client n'a pas abouti"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(c.Objet.Texte(), QString::fromUtf8(c.Texte));
        EXPECT_EQ(c.Objet.EnTete(), QString::fromUtf8(c.EnTete));
        EXPECT_EQ(EchecDe(QStringLiteral("La suppression"), c.Objet).Texte(), QString::fromUtf8(c.Echec));
    }
    EXPECT_TRUE(TxObjet::Defini(QStringLiteral("  "), true).EstVide());
    EXPECT_TRUE(TxObjet::L(QStringLiteral("unité"), true).Feminin());
    EXPECT_FALSE(TxObjet::L(QStringLiteral("état")).Feminin());
}

} // namespace
