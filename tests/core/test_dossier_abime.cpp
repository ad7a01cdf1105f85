// A damaged dossier file, told by the engine's codes only: the sentence
// with its remedy, and once met, no save of any connection to it lands,
// while its reads go on.
#include "core/Connexion.h"
#include "core/DossierAbime.h"
#include "core/Session.h"
#include "core/Echecs.h"
#include "core/ErreursBase.h"
#include "tests/support/BaseDeTest.h"

#include <QCoreApplication>

#include <ibase.h>

#include <cerrno>

using namespace zov;

namespace {

// This helper and the next two build entries of a Firebird status vector: an engine code, a text,
// or a system errno. Number and text each have their own slot, and the unused one stays zero or
// empty.
fb::ArgumentStatut Code(qint64 c) { return {isc_arg_gds, c, {}}; }
fb::ArgumentStatut TexteStatut(const char* t) { return {isc_arg_string, 0, QString::fromUtf8(t)}; }
fb::ArgumentStatut Systeme(qint64 e) { return {isc_arg_unix, e, {}}; }

// The message is the same for every case and says nothing of damage, so the verdict can come only
// from the codes in the vector.
fb::EBase ErreurDossierAbime(const QVector<fb::ArgumentStatut>& statut)
{
    return fb::EBase(QStringLiteral("texte anglais du moteur"), statut, QStringLiteral("HY000"));
}

const char* const Fichier = "/var/lib/zovrivura/DEMO/DEMO.FDB";

TEST(DossierAbime, LesCodesDuMoteurLeDisentJamaisSonTexte)
{
    // Chemin is the file path expected out of the vector. It stays empty when the vector names
    // none, as with the consistency check, whose text must not be taken for a path.
    struct Cas {
        const char* Nom;
        QVector<fb::ArgumentStatut> Statut;
        bool Abime;
        const char* Chemin;
    };
    // An isc_io_error alone does not settle it. The cut file and the failing disk both report a
    // read with isc_random, but the second also carries EIO from the system and is therefore not
    // called damage. A missing file, a full disk, a lock conflict and another on-disk version are
    // not damage either.
    const Cas cas[] = {
        {"plus une base", {Code(isc_bad_db_format), TexteStatut(Fichier)}, true, Fichier},
        {"page du mauvais type",
         {Code(isc_db_corrupt), TexteStatut(Fichier), Code(isc_page_type_err), Code(isc_badpagtyp), {isc_arg_number, 3, {}},
          TexteStatut("pointer"), TexteStatut("data")},
         true,
         Fichier},
        {"contrôle de cohérence", {Code(isc_bug_check), TexteStatut("cannot find tip page (165), file: tra.cpp line: 2233")}, true, ""},
        {"chiffrement", {Code(isc_no_crypt_plugin), TexteStatut("")}, true, ""},
        {"page chiffrée", {Code(isc_decrypt_error)}, true, ""},
        {"fichier coupé", {Code(isc_io_error), TexteStatut("read"), TexteStatut(Fichier), Code(isc_random), TexteStatut("File size is less than expected")},
         true,
         Fichier},
        {"fichier absent", {Code(isc_io_error), TexteStatut("open"), TexteStatut(Fichier), Code(isc_io_open_err), Systeme(ENOENT)}, false, ""},
        {"disque plein", {Code(isc_io_error), TexteStatut("write"), TexteStatut(Fichier), Code(isc_io_write_err), Systeme(ENOSPC)}, false, ""},
        {"disque en panne", {Code(isc_io_error), TexteStatut("read"), TexteStatut(Fichier), Code(isc_random), TexteStatut("x"), Systeme(EIO)}, false, ""},
        {"verrou", {Code(isc_lock_conflict), Code(isc_deadlock)}, false, ""},
        {"autre version", {Code(isc_wrong_ods), TexteStatut(Fichier), {isc_arg_number, 13, {}}}, false, ""},
    };
    for (const Cas& c : cas) {
        const fb::EBase e = ErreurDossierAbime(c.Statut);
        QString chemin;
        EXPECT_EQ(EstDossierAbime(e, &chemin), c.Abime) << c.Nom;
        if (!c.Abime) {
            // An error that is not damage must get some other sentence, or users would be told to
            // restore a sound dossier.
            EXPECT_NE(TxConnexion::TraduireErreur(e), TexteDossierAbime(Fichier)) << c.Nom;
            continue;
        }
        EXPECT_EQ(chemin, QString::fromLatin1(c.Chemin)) << c.Nom;
        // The classified failure keeps both sides: the explained sentence to show, and the
        // engine's raw text in Brut.
        const TxEchec x = ClasserEchec(e);
        EXPECT_EQ(x.Genre, TxGenreEchec::geExplique) << c.Nom;
        EXPECT_EQ(x.Phrase.Texte(), TexteDossierAbime(chemin)) << c.Nom;
        EXPECT_TRUE(x.Brut.contains(QStringLiteral("texte anglais du moteur"))) << c.Nom;
    }
    EXPECT_EQ(TexteDossierAbime(QString::fromLatin1(Fichier)),
              QStringLiteral("Le fichier du dossier DEMO est abîmé (/var/lib/zovrivura/DEMO/DEMO.FDB) : n'y enregistrez plus rien, "
                             "gardez-le de côté et restaurez sa dernière sauvegarde (« Restaurer une sauvegarde… » dans la "
                             "fenêtre de connexion), ou faites-le vérifier."));
    // Met inside a session, whose boxes say it: the login is reached by
    // logging out.
    TxUtilisateur u;
    u.Id = 7;
    // The sentence depends on whether a session is open, not on the error: the same path now gives
    // the version that starts with logging out.
    Session().Ouvrir(u);
    const QString session =
        QStringLiteral("Le fichier du dossier DEMO est abîmé (/var/lib/zovrivura/DEMO/DEMO.FDB) : n'y enregistrez plus rien. "
                       "Déconnectez-vous (« Se déconnecter »), puis, dans la fenêtre de connexion, « Restaurer une sauvegarde… » "
                       "met sa dernière sauvegarde à sa place et garde le fichier abîmé à côté ; ou faites-le vérifier.");
    EXPECT_EQ(TexteDossierAbime(QString::fromLatin1(Fichier)), session);
    EXPECT_EQ(EDossierAbime(QString::fromLatin1(Fichier)).Message(), session);
    // Session() is shared by the whole process, so leaving it open would change the sentence for
    // the tests that follow.
    Session().Fermer();
}

// The damage mark and the SurDossierAbime hook outlive a test, so both are reset after each one. A
// mark left behind would go on refusing saves to that path, and the hook would keep references to
// locals of a finished test.
class DossierAbimeBase : public zov::test::TestBaseEmbarquee {
protected:
    void TearDown() override
    {
        TxDossierAbime::Oublier();
        SurDossierAbime = nullptr;
        zov::test::TestBaseEmbarquee::TearDown();
    }
    // The prefix limits the count to rows written by these tests. The -1 fallback cannot be
    // mistaken for a real count, which is 0 or more.
    static int Lignes() { return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PARAMETRES WHERE CLE STARTING WITH 'ABIME.'"), {}, -1); }
    static void Ecrire(const char* cle)
    {
        Connexion().DansTransaction([&] {
            Connexion().Executer(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES (?, 'x')"), {QString::fromLatin1(cle)});
        });
    }
    // The damage a read of this dossier met, as the engine raises it.
    static fb::EBase Rencontre()
    {
        // The vector does not name this dossier's file, so the sentence expected later has to rest
        // on the path handed to Noter.
        return ErreurDossierAbime({Code(isc_db_corrupt), TexteStatut("page"), Code(isc_page_type_err), Code(isc_badpagtyp)});
    }
};

// Met once: told once on the main thread; every save after it is refused,
// by any connection to the file, with the sentence; the reads go on.
TEST_F(DossierAbimeBase, RencontreUneFoisPlusRienNEnregistreLesLecturesContinuent)
{
    const QString chemin = Connexion().Params().Chemin;
    QStringList annonces;
    SurDossierAbime = [&](const QString& c, const QString& brut) { annonces << c + u'|' + brut; };
    Ecrire("ABIME.AVANT");
    EXPECT_FALSE(TxDossierAbime::EstMarque(chemin));
    EXPECT_TRUE(TxDossierAbime::Noter(chemin, Rencontre()));
    // The second call still answers true, since the error is damage, but it must not announce it
    // again.
    EXPECT_TRUE(TxDossierAbime::Noter(chemin, Rencontre()));
    // Lets anything posted to the main thread's event loop run before counting, so that a second
    // announcement would be seen too.
    QCoreApplication::processEvents();
    ASSERT_EQ(annonces.size(), 1);
    EXPECT_EQ(annonces[0], chemin + QStringLiteral("|EBase : texte anglais du moteur"));

    const QString phrase = TexteDossierAbime(chemin);
    // Three outcomes are kept apart: the sentence of the damage refusal, any other failure
    // prefixed with "autre", and "accepté". An unrelated error thus cannot pass for the expected
    // refusal.
    const auto refus = [&](const std::function<void()>& f) -> QString {
        try {
            f();
        } catch (const EDossierAbime& e) {
            return ClasserEchec(e).Phrase;
        } catch (const std::exception& e) {
            return QStringLiteral("autre : ") + MessageDe(e);
        }
        return QStringLiteral("accepté");
    };
    EXPECT_EQ(refus([] { Ecrire("ABIME.APRES"); }), phrase);
    // ExecuterIsole is a separate way to write, outside DansTransaction, and has to be refused as
    // well.
    EXPECT_EQ(refus([] { Connexion().ExecuterIsole(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('ABIME.ISOLE', 'x')")); }),
              phrase);
    // Opened after the damage was noted: the mark goes with the file's path, not with the
    // connection that met it.
    auto autre = AutrePoste();
    EXPECT_EQ(refus([&] { autre->DansTransaction([&] { autre->Executer(QStringLiteral("DELETE FROM PARAMETRES WHERE CLE = 'ABIME.AVANT'")); }); }),
              phrase);
    // What still reads, reads (to print or export it).
    EXPECT_EQ(Lignes(), 1);
    // The row written before the damage is the one left: its deletion was refused, and neither
    // later insert landed.
    EXPECT_EQ(autre->ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PARAMETRES WHERE CLE = 'ABIME.AVANT'"), {}, -1), 1);
    // The mark covers the exact path, so a file whose name merely begins the same way is
    // untouched.
    EXPECT_FALSE(TxDossierAbime::EstMarque(chemin + QStringLiteral(".autre")));
}

// Damage a read met inside a save whose action went on: its commit is
// refused, nothing of it is kept.
TEST_F(DossierAbimeBase, UneLectureAbimeeDansLEnregistrementLAnnule)
{
    const QString chemin = Connexion().Params().Chemin;
    QString dit;
    try {
        Connexion().DansTransaction([&] {
            // Runs before the mark exists and is accepted, which leaves the commit as the point
            // where the save must be stopped.
            Connexion().Executer(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('ABIME.DEDANS', 'x')"));
            try {
                // The error is caught inside the action, which then ends normally. Without the
                // mark set by Noter, DansTransaction would see nothing wrong and commit the row.
                throw Rencontre();
            } catch (const fb::EBase& e) {
                TxDossierAbime::Noter(chemin, e); // what TxConnexion does for its reads
            }
        });
    } catch (const std::exception& e) {
        dit = TxConnexion::TraduireErreurOuMessage(e);
    }
    EXPECT_EQ(dit, TexteDossierAbime(chemin));
    // A count of 0 shows that the row inserted before the damage was rolled back with the rest.
    EXPECT_EQ(Lignes(), 0);
}

} // namespace
