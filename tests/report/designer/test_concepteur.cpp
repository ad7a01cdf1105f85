/*
 * Checks the life of the one model that TxConcepteur holds: creating or loading it, changing its
 * script, saving it, locking it and going back to an origin or an earlier version. Tests that need
 * files build them in a Dossier, a temporary folder, then compare the bytes on disk with Texte.
 * RefusReport runs an action and gives back the message it was refused with, and after a refusal
 * the tests look at what must have stayed as it was. Modifie and PeutAnnuler are followed
 * separately, since saving, locking and undoing do not move them together.
 */
#include "report/designer/Concepteur.h"
#include "report/templates/Modele.h"

#include "tests/report/designer/Essai.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace zov::report;
using zov::test::RefusReport;

namespace {

// Refusals are compared as whole messages, so a change of wording has to be made here too.
const QString SansModele = U("Aucun modèle n'est chargé dans le concepteur");
const QString Verrou = U("Le modèle est verrouillé : déverrouillez-le d'abord (cadenas)");
const QString Origine = U("Le paramétrage d'origine ne se modifie pas : enregistrez-le sous un autre nom.");

QByteArray Octets(const QString& f)
{
    QFile q(f);
    // Bytes are compared rather than decoded text, so encoding and line ends count. A file that
    // cannot be opened gives a marker, which keeps it apart from an empty one.
    return q.open(QIODevice::ReadOnly) ? q.readAll() : QByteArray("<absent>");
}

// A folder for one test, deleted with its content when the object goes out of scope. It must
// therefore outlive the last use of the files.
struct Dossier {
    QTemporaryDir Temp;
    // Must stay after Temp: members are initialised in the order of their declaration, and this
    // one reads the path of the other.
    QString D = Temp.path();

    // A parametrage file whose header carries its identity.
    QString Parametrage(const QString& relatif, const QString& type, int numero, const QString& libelle) const
    {
        TxModele m;
        m.TypeEdition = type;
        m.Numero = numero;
        m.Libelle = libelle;
        zov::test::Bloc(m, QStringLiteral("Corps"), 5);
        const QString f = D + u'/' + relatif;
        // The relative path may hold folders that do not exist yet, such as FACTURE or
        // Origine/FACTURE, and they must be there before the model is written.
        QDir().mkpath(QFileInfo(f).path());
        EcrireModele(m, f);
        return f;
    }
};

TEST(Concepteur, SansModeleRienNeSeFaitEtLesLecturesRepondentVide)
{
    TxConcepteur c;
    // These lookups answer with an empty value instead of refusing, so a caller may ask them
    // before a model is loaded.
    EXPECT_EQ(c.IndiceBloc(QStringLiteral("Corps")), -1);
    EXPECT_EQ(c.GarderAbandon(QStringLiteral("/tmp")), QString());
    EXPECT_EQ(c.FichierAbandon(QStringLiteral("/tmp")), QString());
    EXPECT_EQ(c.Zone({0, 0}), nullptr);
    EXPECT_FALSE(c.Verrouille());
    EXPECT_FALSE(c.PeutAnnuler());
    EXPECT_TRUE(c.Versions().isEmpty());
    // These refuse, Texte, Titre and YBloc included although they change nothing. std::function
    // gives the lambdas one common type for the list.
    for (const auto& f : std::initializer_list<std::function<void()>>{
             [&] { c.Texte(); }, [&] { c.Titre(); }, [&] { c.Enregistrer(); }, [&] { c.Verrouiller(); },
             [&] { c.DefinirScript(QString(), true); }, [&] { c.Annuler(); }, [&] { c.YBloc(0); }})
        EXPECT_EQ(RefusReport(f), SansModele);
}

TEST(Concepteur, NouveauModeleSansNomNiBloc)
{
    TxConcepteur c;
    int changements = 0;
    c.SetOnChange([&] { ++changements; });
    // Creating a model raises one change notice, though it fills several parts of the state.
    c.Nouveau(QStringLiteral("FACTURE"), QStringLiteral("Factures"), QStringLiteral("/d"));
    EXPECT_EQ(c.Modele()->Numero, 0);
    EXPECT_TRUE(c.Modele()->Blocs.empty());
    EXPECT_TRUE(c.Modele()->Script.isEmpty());
    EXPECT_EQ(c.Titre(), U("Paramétrage Factures : <Sans Nom>"));
    // A new model does not count as modified, even though it has no file.
    EXPECT_FALSE(c.Modifie());
    EXPECT_FALSE(c.EnErreur());
    EXPECT_EQ(changements, 1);
}

TEST(Concepteur, UnFichierAbsentLaisseLeModeleEnPlace)
{
    Dossier d;
    TxConcepteur c;
    // A good model goes in first, so that the failed load below has something it could damage.
    c.Charger(d.Parametrage(QStringLiteral("FACTURE/1 A.modele"), QStringLiteral("FACTURE"), 1, QStringLiteral("A")), d.D);
    const QString avant = c.Texte();
    const QString absent = d.D + QStringLiteral("/FACTURE/absent.modele");
    EXPECT_EQ(RefusReport([&] { c.Charger(absent, d.D); }), U("Modèle introuvable : ") + absent);
    EXPECT_EQ(c.Texte(), avant);
    // Block names are found without regard to case.
    EXPECT_EQ(c.IndiceBloc(U("corps")), 0);
    EXPECT_TRUE(QFileInfo(c.Fichier()).isAbsolute());
}

TEST(Concepteur, EnregistrerDemandeUnNomHorsDeLOrigine)
{
    Dossier d;
    TxConcepteur c;
    c.Nouveau(QStringLiteral("FACTURE"), QStringLiteral("Factures"), d.D);
    EXPECT_EQ(RefusReport([&] { c.Enregistrer(); }), U("Le modèle n'a pas de nom : Enregistrer sous"));
    // The Origine folder in the path is what makes this file an origin, which cannot be saved
    // over.
    c.Charger(d.Parametrage(QStringLiteral("Origine/FACTURE/1 Usine.modele"), QStringLiteral("FACTURE"), 1,
                            QStringLiteral("Usine")),
              d.D);
    // Read before the change, to show below that the refused save left the file alone; the change
    // itself stays pending in the model.
    const QByteArray usine = Octets(c.Fichier());
    c.DefinirScript(QStringLiteral("Imprimer Autre"), true);
    EXPECT_EQ(RefusReport([&] { c.Enregistrer(); }), Origine);
    EXPECT_EQ(Octets(c.Fichier()), usine);
    EXPECT_TRUE(c.Modifie());
}

TEST(Concepteur, EnregistrerSousRefuseDansLOrdreDossierTypeLibelle)
{
    TxConcepteur c;
    // This text gives neither a type nor a folder. Each call then supplies one more item, which
    // shows the order of the checks: folder, type, label. A folder made of blanks counts as
    // missing.
    c.ChargerTexte(QStringLiteral("modele\nfin\n"), QStringLiteral("essai"));
    EXPECT_EQ(RefusReport([&] { c.EnregistrerSous(QStringLiteral(" \t"), QString()); }),
              U("Enregistrer sous : le dossier des modèles manque"));
    EXPECT_EQ(RefusReport([&] { c.EnregistrerSous(QStringLiteral("/d"), QString()); }),
              U("Enregistrer sous : le modèle n'a pas de type d'édition"));
    // Nouveau supplies the type and the folder, so an empty folder argument is now accepted and
    // the label is what remains to be refused.
    c.Nouveau(QStringLiteral("FACTURE"), QString(), QStringLiteral("/d"));
    EXPECT_EQ(RefusReport([&] { c.EnregistrerSous(QString(), QStringLiteral("  ")); }),
              U("Enregistrer sous : le libellé manque"));
}

TEST(Concepteur, EnregistrerSousPrendLePremierNumeroLibreEtEnregistrerVersionne)
{
    Dossier d;
    // Numbers 1 and 2 are taken, so the new file must get 3.
    d.Parametrage(QStringLiteral("FACTURE/1 A.modele"), QStringLiteral("FACTURE"), 1, QStringLiteral("A"));
    d.Parametrage(QStringLiteral("FACTURE/2 B.modele"), QStringLiteral("FACTURE"), 2, QStringLiteral("B"));
    TxConcepteur c;
    c.Nouveau(QStringLiteral("FACTURE"), QStringLiteral("Factures"), d.D);
    c.DefinirScript(QStringLiteral("Imprimer Corps"), true);
    // The empty folder falls back on the one given to Nouveau, and the blanks around the label go
    // before it is used in the file name.
    const QString f = c.EnregistrerSous(QString(), QStringLiteral(" Ma facture "));
    EXPECT_EQ(f, d.D + QStringLiteral("/FACTURE/3 Ma facture.modele"));
    EXPECT_EQ(c.Fichier(), f);
    EXPECT_EQ(c.Modele()->Numero, 3);
    EXPECT_EQ(c.Modele()->Libelle, QStringLiteral("Ma facture"));
    EXPECT_FALSE(c.Modifie());
    EXPECT_EQ(c.Titre(), U("Paramétrage Factures : Ma facture"));
    EXPECT_EQ(Octets(f), c.Texte().toUtf8());

    // Saving an unchanged text leaves no version behind.
    c.Enregistrer();
    EXPECT_TRUE(c.Versions().isEmpty());
    // Taken before the next save, because the version must hold the bytes which that save
    // replaces.
    const QByteArray premier = Octets(f);
    c.DefinirScript(QStringLiteral("Imprimer \"Corps, Pied\""), true);
    c.Enregistrer();
    const auto v = c.Versions();
    ASSERT_EQ(v.size(), 1);
    EXPECT_EQ(Octets(v[0].Fichier), premier);
    EXPECT_EQ(Octets(f), c.Texte().toUtf8());
    EXPECT_TRUE(c.PeutAnnuler()); // saving keeps the history
}

TEST(Concepteur, UnEnregistrerSousQuiEchoueRendSonIdentiteAuModele)
{
    Dossier d;
    TxConcepteur c;
    const QString f1 = d.Parametrage(QStringLiteral("FACTURE/1 A.modele"), QStringLiteral("FACTURE"), 1, QStringLiteral("A"));
    c.Charger(f1, d.D);
    c.DefinirScript(QStringLiteral("Imprimer \"Corps, Pied\""), true);
    // A line break in the label cannot be written back: the writer refuses.
    EXPECT_NE(RefusReport([&] { c.EnregistrerSous(QString(), QStringLiteral("Ma\nfacture")); }), QStringLiteral("<rien>"));
    // Number, label and file must all be the former ones. If the refused identity stayed in the
    // model, the plain save below would write it into the file of model 1.
    EXPECT_EQ(c.Modele()->Numero, 1);
    EXPECT_EQ(c.Modele()->Libelle, QStringLiteral("A"));
    EXPECT_EQ(c.Fichier(), f1);
    EXPECT_TRUE(c.Modifie());
    // The name the file would have had: number 2 is the first free one, and the line break becomes
    // an underscore.
    EXPECT_FALSE(QFileInfo::exists(d.D + QStringLiteral("/FACTURE/2 Ma_facture.modele")));
    c.Enregistrer();
    EXPECT_EQ(LireModele(f1)->Numero, 1);
}

TEST(Concepteur, TravailAbandonneGardeUneFoisCommeVersionAbandon)
{
    Dossier d;
    TxConcepteur c;
    c.Nouveau(QStringLiteral("FACTURE"), QStringLiteral("Factures"), d.D);
    // Nothing has been changed, so nothing is kept and the folder of the type is not even created.
    EXPECT_EQ(c.GarderAbandon(QString()), QString());
    EXPECT_FALSE(QFileInfo::exists(d.D + QStringLiteral("/FACTURE")));
    c.DefinirScript(QStringLiteral("Imprimer Corps"), true);
    EXPECT_EQ(c.FichierAbandon(QString()), d.D + QStringLiteral("/FACTURE/Sans nom (abandons).modele"));
    const QString v = c.GarderAbandon(QString());
    EXPECT_TRUE(v.startsWith(d.D + QStringLiteral("/FACTURE/Versions/Sans nom (abandons)/"))) << v.toStdString();
    EXPECT_TRUE(v.endsWith(QStringLiteral("-abandon.modele"))) << v.toStdString();
    EXPECT_EQ(Octets(v), c.Texte().toUtf8());
    // The same text kept twice gives back the same version instead of a second copy.
    EXPECT_EQ(c.GarderAbandon(QString()), v);
    // Keeping abandoned work is not saving: the model stays modified.
    EXPECT_TRUE(c.Modifie());
    EXPECT_FALSE(QFileInfo::exists(c.FichierAbandon(QString())));

    // A named template whose file holds the same text keeps nothing.
    const QString f = d.Parametrage(QStringLiteral("FACTURE/1 A.modele"), QStringLiteral("FACTURE"), 1, QStringLiteral("A"));
    c.Charger(f, d.D);
    c.DefinirScript(QStringLiteral("Imprimer Autre"), true);
    c.Annuler();
    // Undoing brings the text back but leaves the model marked as modified. The case needs this
    // state: it shows that GarderAbandon goes by the text of the file and not by the mark.
    ASSERT_TRUE(c.Modifie());
    EXPECT_EQ(c.GarderAbandon(QString()), QString());
    EXPECT_TRUE(c.Versions().isEmpty());
}

TEST(Concepteur, LeVerrouRefuseLesChangementsMaisPasLEnregistrement)
{
    Dossier d;
    TxConcepteur c;
    c.Charger(d.Parametrage(QStringLiteral("FACTURE/1 A.modele"), QStringLiteral("FACTURE"), 1, QStringLiteral("A")), d.D);
    int appels = 0;
    // A model that is not locked answers true without any callback being set.
    EXPECT_TRUE(c.Deverrouiller());
    c.Verrouiller();
    EXPECT_TRUE(c.Verrouille());
    // The lock is a change to be saved, yet it adds no undo step.
    EXPECT_TRUE(c.Modifie());
    EXPECT_FALSE(c.PeutAnnuler());
    EXPECT_EQ(RefusReport([&] { c.DefinirScript(QStringLiteral("Imprimer X"), true); }), Verrou);
    EXPECT_EQ(RefusReport([&] { c.Annuler(); }), Verrou);
    // Saving must pass through the lock, since the lock itself is stored in the file; the model is
    // read again from disk to prove it.
    c.Enregistrer();
    EXPECT_FALSE(c.Modifie());
    EXPECT_TRUE(LireModele(c.Fichier())->Verrouille);

    // Without a callback nobody can agree, so unlocking is refused. Once one is set, its answer
    // decides.
    EXPECT_FALSE(c.Deverrouiller());
    c.SetRappelDeverrouillage([&] { ++appels; return false; });
    EXPECT_FALSE(c.Deverrouiller());
    EXPECT_TRUE(c.Verrouille());
    c.SetRappelDeverrouillage([&] { ++appels; return true; });
    EXPECT_TRUE(c.Deverrouiller());
    EXPECT_FALSE(c.Verrouille());
    EXPECT_EQ(appels, 2);
    // Already unlocked, the model does not ask again, so the count stays at 2.
    EXPECT_TRUE(c.Deverrouiller());
    EXPECT_EQ(appels, 2);
}

TEST(Concepteur, LesErreursDuScriptPrecedentCellesDesFormules)
{
    TxModele m;
    // The Si is never closed, which makes the script fail on its first line.
    m.Script = QStringLiteral("Si a Alors\nx = 1");
    TxBloc& b = zov::test::Bloc(m, QStringLiteral("Lignes"), 10);
    // The first formula is valid and the second is cut short, so the error must name zone 1 and
    // leave zone 0 analysed.
    zov::test::Zone(b, szFormule, 0, 0, 10, 5).Formule = QStringLiteral("1 + 2");
    zov::test::Zone(b, szFormule, 0, 5, 10, 5).Formule = QStringLiteral("1 +");
    TxConcepteur c;
    zov::test::Charger(c, m);
    ASSERT_EQ(c.Erreurs().size(), 2);
    // Erreur is the first entry of Erreurs. A script error has no place among the blocks, hence
    // the empty name and the zone -1.
    EXPECT_EQ(c.Erreur(), (TxErreurFormule{QString(), -1, 1, U("Ligne 1 : FinSi attendu pour le Si de la ligne 1")}));
    EXPECT_EQ(c.Erreurs()[1].Bloc, QStringLiteral("Lignes"));
    EXPECT_EQ(c.Erreurs()[1].Zone, 1);
    EXPECT_FALSE(c.Erreurs()[1].Message.isEmpty());
    EXPECT_TRUE(c.EnErreur());
    // A script in error leaves no analysed form, but it does not keep the formulas from being
    // analysed.
    EXPECT_EQ(c.Modele()->ScriptAnalyse, nullptr);
    EXPECT_NE(c.Modele()->Blocs[0]->Zones[0]->FormuleAnalysee, nullptr);

    // With the script repaired, the formula error moves up to first place.
    c.DefinirScript(QStringLiteral("Imprimer Lignes"), true);
    ASSERT_EQ(c.Erreurs().size(), 1);
    EXPECT_EQ(c.Erreur().Bloc, QStringLiteral("Lignes"));
}

TEST(Concepteur, LeScriptDOrigineRevientCommeUnChangement)
{
    Dossier d;
    TxConcepteur c;
    c.Nouveau(QStringLiteral("FACTURE"), QString(), d.D);
    // The origin is found from the place of the model's own file, so a model without one has no
    // origin to look for.
    EXPECT_EQ(RefusReport([&] { c.ScriptOrigine(); }), U("Origine : le modèle n'a pas encore de fichier"));
    const QString f = d.Parametrage(QStringLiteral("FACTURE/1 A.modele"), QStringLiteral("FACTURE"), 1, QStringLiteral("A"));
    c.Charger(f, d.D);
    // The same relative path, under the Origine folder.
    const QString origine = d.D + QStringLiteral("/Origine/FACTURE/1 A.modele");
    EXPECT_EQ(c.FichierOrigine(), origine);
    EXPECT_EQ(RefusReport([&] { c.RestaurerOrigine(true); }), U("Aucun modèle d'origine : ") + origine);
    // This origin has no block of its own, so the Pied found below can come only from the script
    // that names it.
    TxModele usine;
    usine.TypeEdition = QStringLiteral("FACTURE");
    usine.Script = QStringLiteral("Imprimer \"Corps, Pied\"");
    QDir().mkpath(QFileInfo(origine).path());
    EcrireModele(usine, origine);
    c.RestaurerOrigine(true);
    EXPECT_EQ(c.Modele()->Script, usine.Script);
    ASSERT_EQ(c.Modele()->Blocs.size(), 2u);
    EXPECT_EQ(c.Modele()->Blocs[1]->Nom, QStringLiteral("Pied"));
    // Restoring counts as one ordinary change, so a single undo empties the script again.
    c.Annuler();
    EXPECT_TRUE(c.Modele()->Script.isEmpty());
}

TEST(Concepteur, RevenirAUneVersionRepartSansHistorique)
{
    Dossier d;
    TxConcepteur c;
    c.Charger(d.Parametrage(QStringLiteral("FACTURE/1 A.modele"), QStringLiteral("FACTURE"), 1, QStringLiteral("A")), d.D);
    // The text as loaded, which the save below turns into the one version.
    const QString premier = c.Texte();
    c.DefinirScript(QStringLiteral("Imprimer \"Corps, Pied\""), true);
    c.Enregistrer();
    // Left unsaved on purpose: going back to the version must drop this change and its undo step
    // as well.
    c.DefinirScript(QStringLiteral("Imprimer \"Corps, Pied, Autre\""), true);
    ASSERT_FALSE(c.Versions().isEmpty());
    c.RestaurerVersion(c.Versions().last().Fichier);
    EXPECT_EQ(c.Texte(), premier);
    EXPECT_FALSE(c.Modifie());
    // The history belonged to the text that was replaced, so neither undo nor redo may reach
    // across the return.
    EXPECT_FALSE(c.PeutAnnuler());
    EXPECT_FALSE(c.PeutRetablir());
}

} // namespace
