// The templates shipped beside the program: each file reads, writes back
// as it stands and prepares; each prints its document, letter, slip or list
// of the test dossier in French, with the company's identity and mentions.
#include "core/Connexion.h"
#include "core/FormatNombre.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/FigeagePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/reference/Societe.h"
#include "report/language/Fonctions.h"
#include "report/output/AssemblageFacturX.h"
#include "report/output/Mesure.h"
#include "report/output/Pdf.h"
#include "report/output/PdfA.h"
#include "report/preview/Editions.h"
#include "report/preview/Passerelle.h"
#include "report/templates/EcritureModele.h"
#include "report/templates/Impression.h"
#include "report/templates/Modele.h"
#include "tests/report/output/OutilsPdf.h"
#include "tests/report/preview/ReglagesEssai.h"
#include "tests/report/preview/TotauxImprimes.h"
#include "tests/support/JeuEditions.h"
#include "tests/support/Outils.h"
#include "tests/support/Texte.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::report;

namespace {

// The templates are read from the source tree through ZOV_RACINE, which must be set for these
// tests. The file test asserts that the list is not empty, so a wrong root fails there instead of
// passing with nothing checked.
QString DossierLivre() { return qEnvironmentVariable("ZOV_RACINE") + U("/editions"); }

QStringList FichiersLivres()
{
    QStringList r;
    QDirIterator it(DossierLivre(), {U("*.modele")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << it.next();
    // QDirIterator gives no guaranteed order, so sorting keeps failures in the same order from run
    // to run. The paths keep the DossierLivre() prefix, which callers cut off by its length to get
    // "/FACTURE/1 Facture.modele".
    r.sort();
    return r;
}

QByteArray Octets(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// pdftotext's text, no-break spaces folded into spaces.

QString Replie(QString t)
{
    // French text has no-break spaces before some punctuation and between thousands, and a PDF may
    // give them back as either of these two characters. A comparison holds only if the expected
    // text is folded the same way, which is why Montant and some of the expected strings pass
    // through here too.
    t.replace(QChar(0x00A0), u' ');
    t.replace(QChar(0x202F), u' ');
    return t;
}

QString Texte(const QByteArray& pdf) { return Replie(test::TexteExtrait(pdf)); }

// One page's text, "" past the last page.
QString TextePage(const QByteArray& pdf, int page)
{
    QTemporaryDir d;
    // Asking for the same first and last page isolates one page, and -layout keeps its columns
    // apart. A non-zero exit code becomes an empty string, which the loops over pages use as their
    // stop.
    const test::TxSortieOutil r =
        test::Lancer(U("pdftotext"), {U("-layout"), U("-enc"), U("UTF-8"), U("-f"), QString::number(page), U("-l"),
                                      QString::number(page), test::Poser(d, U("p.pdf"), pdf), U("-")});
    return r.Code == 0 ? Replie(QString::fromUtf8(r.Sortie)) : QString();
}

// The first line where the file and its writing differ, "" when none.
QString PremiereDifference(const QString& fichier, const QString& ecrit)
{
    const QStringList a = fichier.split(u'\n'), b = ecrit.split(u'\n');
    // The loop runs to the longer of the two texts; value(i) gives "" past the end of the shorter
    // one, so missing or extra lines are reported as well. The two texts are passed to arg in one
    // call, so a "%1" or "%3" inside a template line is not taken for a place to fill.
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            return U("ligne %1 : « %2 » écrite « %3 »").arg(i + 1).arg(a.value(i), b.value(i));
    return {};
}

// Two decimals, a decimal comma and grouped thousands, as on the page: 1234.5 becomes "1 234,50",
// its separator folded into a plain space.
QString Montant(double v) { return Replie(QLocale(QLocale::French).toString(v, 'f', 2)); }

} // namespace

// ---------------------------------------------------------------- the files

TEST(ModelesLivres, ChaqueFichierSeLitSeReecritEtSePrepare)
{
    const QStringList fichiers = FichiersLivres();
    ASSERT_FALSE(fichiers.isEmpty());
    QSet<QString> types, couples;
    // Entries without a parent are the groups of the list, which print nothing themselves, so they
    // are left out of the types that need a template.
    for (const TxTypeEdition& t : TypesEdition())
        if (!t.Parent.isEmpty())
            types.insert(t.Code);
    QSet<QString> couverts;
    for (const QString& f : fichiers) {
        SCOPED_TRACE(f.toStdString());
        std::unique_ptr<TxModele> m;
        ASSERT_NO_THROW(m = LireModele(f));
        // Reading a file and writing the model back must give the same text. A shipped template
        // edited by hand in another layout than the writer's therefore fails here, with the first
        // differing line in the message.
        EXPECT_EQ(PremiereDifference(QString::fromUtf8(Octets(f)), TexteModele(*m)).toStdString(), "");
        EXPECT_NO_THROW(PreparerModele(m.get()));
        EXPECT_TRUE(types.contains(m->TypeEdition)) << m->TypeEdition.toStdString();
        // The path has to agree with the content: type FACTURE and number 1 belong in FACTURE/1
        // Facture.modele. The space after the number keeps a file starting with "12 " from passing
        // for number 1.
        EXPECT_EQ(QFileInfo(f).dir().dirName(), m->TypeEdition);
        EXPECT_TRUE(QFileInfo(f).fileName().startsWith(QString::number(m->Numero) + u' '));
        // The key joins type and number, for example "FACTURE/1". Two files with the same pair
        // would be two variants competing for one number in the dossier.
        const QString couple = m->TypeEdition + u'/' + QString::number(m->Numero);
        EXPECT_FALSE(couples.contains(couple)) << couple.toStdString();
        couples.insert(couple);
        couverts.insert(m->TypeEdition);
        // Nothing that waits on a person or reaches outside the dossier.
        for (const char* interdit : {"Form", "Execute", "Voir", "SelectImprimante"})
            EXPECT_FALSE(m->Script.contains(QRegularExpression(U("\\b%1\\b").arg(U(interdit))))) << interdit;
        // A template must not carry a path from the machine it was made on, whether a Unix folder
        // or a Windows drive, since it is installed on other machines.
        EXPECT_FALSE(Octets(f).contains("/var/") || Octets(f).contains("/home/") || Octets(f).contains(":\\"));
        EXPECT_EQ(m->PoliceParDefaut, U("Arial"));
        EXPECT_EQ(m->TailleParDefaut, 10);
    }
    // Every type has its template, but the user's own scripts.
    types.remove(U("TRAIT_LIBRE"));
    // Equality works both ways: a type left without a shipped template fails, and so does a
    // template whose type is not in the list.
    EXPECT_EQ(couverts, types);
}

// The factory lists against the sample dossier's longest values, measured
// as the layout measures them: a cell that does not wrap holds its whole
// value, a wrapped one each of its words; nothing is cut.
TEST(ModelesLivres, ListesALaMesureDuDossierDExemple)
{
    const QJsonObject jeu =
        QJsonDocument::fromJson(Octets(qEnvironmentVariable("ZOV_RACINE") + U("/exemples/rivura.json"))).object();
    ASSERT_FALSE(jeu.isEmpty());
    // Gives the sample value a list column would print; telephone and e-mail are in the nested
    // "contact" object. A field not known here adds a failure, because an empty value would fit in
    // any column and a new column would pass unmeasured.
    const auto valeur = [](const QJsonObject& tiers, const QString& champ) {
        const QJsonObject contact = tiers.value(U("contact")).toObject();
        if (champ == U("CODE"))
            return tiers.value(U("code")).toString();
        if (champ == U("NOM"))
            return tiers.value(U("nom")).toString();
        if (champ == U("CODE_POSTAL"))
            return tiers.value(U("code_postal")).toString();
        if (champ == U("VILLE"))
            return tiers.value(U("ville")).toString();
        if (champ == U("TELEPHONE"))
            return contact.value(U("telephone")).toString();
        if (champ == U("EMAIL"))
            return contact.value(U("email")).toString();
        ADD_FAILURE() << "champ sans valeur d'exemple : " << champ.toStdString();
        return QString();
    };
    struct Cas {
        const char* Fichier;
        const char* Jeu;
    };
    for (const Cas& c : {Cas{"CLIENTS/1 Liste des clients.modele", "clients"},
                         Cas{"FOURNISSEURS/1 Liste des fournisseurs.modele", "fournisseurs"}}) {
        SCOPED_TRACE(c.Fichier);
        std::unique_ptr<TxModele> m = LireModele(DossierLivre() + u'/' + U(c.Fichier));
        PreparerModele(m.get());
        const TxBloc* ligne = m->Bloc(U("Ligne"));
        ASSERT_TRUE(ligne);
        const QJsonArray tiers = jeu.value(U(c.Jeu)).toArray();
        // Without enough sample rows the measurements below would prove nothing, so an emptied or
        // renamed section of the sample file stops the test here.
        ASSERT_GE(tiers.size(), 5);
        TxMesure mesure;
        int champs = 0;
        for (const auto& z : ligne->Zones) {
            if (z->Sorte != szChamp)
                continue;
            ++champs;
            for (const QJsonValue& t : tiers) {
                const QString v = valeur(t.toObject(), z->Champ);
                // A zone that may wrap breaks between words, so its widest word has to fit; any
                // other zone must hold the value in one piece. "Jean Dupont" is measured as "Jean"
                // and "Dupont" in the first case and whole in the second. The 0.01 mm added to the
                // width below absorbs rounding.
                const QStringList morceaux = z->Deborde || z->Replie ? v.split(u' ', Qt::SkipEmptyParts) : QStringList{v};
                for (const QString& morceau : morceaux)
                    EXPECT_LE(mesure.LargeurTexte(morceau, z->Style), z->Largeur + 0.01)
                        << z->Champ.toStdString() << " : « " << morceau.toStdString() << " » dans " << z->Largeur << " mm";
            }
        }
        // Six field zones are expected in the row of either list. This also proves that the loop
        // measured something, and a column added to the template has to be counted here.
        EXPECT_EQ(champs, 6);
        // The count under the table says what it counts, never a bare figure.
        const TxBloc* total = m->Bloc(U("Total"));
        ASSERT_TRUE(total);
        QString libelle;
        for (const auto& z : total->Zones)
            if (z->Sorte == szTexte)
                libelle = z->Texte;
        EXPECT_EQ(libelle, U("Nombre de %1 :").arg(U(c.Jeu)));
    }
}

TEST(ModelesLivres, LeGenerateurEstAJour)
{
    QProcess p;
    p.start(U("python3"), {qEnvironmentVariable("ZOV_RACINE") + U("/tools/modeles-usine.py"), U("--verifier")});
    // waitForFinished is also false when python3 cannot be started, so a machine without it fails
    // here. The exit code then tells whether the shipped files still match what the generator
    // would write, and its error output goes into the message.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// ---------------------------------------------------------------- the prints

namespace {

// The base class supplies the test dossier and its documents; this fixture adds the shipped
// templates where the program looks for them. The tests then print through the normal entry
// points, and the first print installs the templates in the dossier.
class ModelesUsineRendus : public test::EditionsReglees {
protected:
    void SetUp() override
    {
        test::EditionsReglees::SetUp();
        QDir().mkpath(FReglages->Chemin("programme"));
        // The shipped folder stands beside the program, as once installed.
        const QString usine = FReglages->Chemin("programme") + U("/editions");
        // Cutting the source folder's length from the path keeps "/FACTURE/1 Facture.modele", so
        // the type folders are rebuilt beside the program.
        for (const QString& f : FichiersLivres())
            test::TxReglagesEssai::Copier(f, usine + f.mid(DossierLivre().size()));
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a fatal assertion, so the assembler set by one test
        // and the logo saved by another cannot reach the next. Logo() reads the connection's
        // parameters, hence its place before the base class's TearDown.
        DefinirAssembleurFacturX(nullptr);
        QFile::remove(Logo());
        test::EditionsReglees::TearDown();
    }

    // Fetches an expected value from the data source the editions use, so the tests compare the
    // page with the dossier and not with figures copied into the test. The name of the root
    // depends on the type: reminder, statement, or for a document the name tied to its kind of
    // piece.
    QString Racine(const QString& type, qint64 id, const char* champ)
    {
        const auto source = TxSourceEditions::Creer();
        if (type == U("RELANCE"))
            source->DeclarerRelance(id);
        else if (type == U("RELEVE"))
            source->DeclarerReleve(int32_t(id));
        else
            source->DeclarerDocument(id);
        const QString racine = type == U("RELANCE") ? U("Relance")
            : type == U("RELEVE")                   ? U("Releve")
                                                    : TxPiecesVente::NomEdition(TxPiecesVente::Charger(id).TypePiece);
        return source->Racine(racine)->Valeur(U(champ)).EnTexte();
    }
    double Nombre(const QString& type, qint64 id, const char* champ)
    {
        return Racine(type, id, champ).replace(u',', u'.').toDouble();
    }
    QString Logo() const
    {
        // The logo is looked for beside the database file, so saving an image under this name is
        // enough to have it printed.
        return QFileInfo(Rogner(TxConnexion::Instance().Params().Chemin)).path() + U("/logo.png");
    }
    // A request's PDF: the police book and the lists.
    QByteArray PdfDemande(const TxDemandeEdition& d)
    {
        // Takes the road of a request that has no document number: context from the request,
        // rendering for the preview, then PDF with the image folder of the same context.
        const TxContexteEdition c = ContexteDemande(d);
        const auto document = RendreDocument(c, rdApercu);
        return PdfEnOctets(document.get(), DossierImagesContexte(c));
    }
    TxDemandeEdition LivrePolice()
    {
        TxDemandeEdition d;
        d.TypeEdition = U("VOVN_LIVRE_POLICE");
        d.LibelleType = U("Livre de police");
        d.Titre = U("LIVRE DE POLICE");
        d.Table = U("V_VOVN_LIVRE_POLICE");
        // The two question marks are filled in order by the two dates of Valeurs, and Criteres
        // repeats the same condition. The range from 2000 to 2100 is wide so that the test vehicle
        // is in it. NomsEnClair holds one "COLUMN=label" pair on each line.
        d.Sql = U("SELECT * FROM V_VOVN_LIVRE_POLICE WHERE DATE_ENTREE BETWEEN ? AND ?");
        d.Criteres = U("DATE_ENTREE BETWEEN ? AND ?");
        d.OrdreSql = U(" ORDER BY NUMERO_TRI, DATE_ENTREE, ID_VOVN");
        d.Valeurs = {QDate(2000, 1, 1), QDate(2100, 12, 31)};
        d.NomsEnClair = U("NUMERO_POLICE=N° livre de police\nGENRE=Occasion ou neuf\nDATE_ENTREE=Entré le\n"
                          "ORIGINE=Origine\nIMMATRICULATION=Immatriculation\nMARQUE=Marque\nMODELE=Modèle\n"
                          "VERSION_MODELE=Version\nDESIGNATION=Véhicule\nVIN=N° de série\nTYPE_VARIANTE=Type\n"
                          "DATE_MEC=1re immatriculation\nKM_ACHAT=Km à l'achat\nVENDEUR=Vendeur\n"
                          "VENDEUR_ADRESSE=Adresse du vendeur\nPIECE_IDENTITE=Pièce d'identité du vendeur\n"
                          "DATE_ACHAT=Acheté le\nPRIX_ACHAT=Prix d'achat TTC\nREGLEMENT_ACHAT=Réglé par\n"
                          "SORTIE=Sortie\nDATE_SORTIE=Sorti le\nACHETEUR=Acheteur\n"
                          "ACHETEUR_ADRESSE=Adresse de l'acheteur\nPRIX_VENTE=Prix de vente TTC");
        return d;
    }
    TxDemandeEdition Liste(const char* type, const char* vue)
    {
        TxDemandeEdition d;
        d.TypeEdition = U(type);
        d.Table = U(vue);
        d.Sql = U("SELECT * FROM %1").arg(U(vue));
        d.OrdreSql = U(" ORDER BY CODE");
        d.NomsEnClair = U("CODE=Code\nNOM=Nom");
        return d;
    }
    qint64 Piece(const char* code) const { return FPieces.value(U(code)); }
    void Ecrire(const QString& sql, const QVariantList& params)
    {
        Connexion().DansTransaction([&] { Connexion().Executer(sql, params); });
    }
    // A copy of a fixture document saved as a new one.
    qint64 Copie(const char* code, const std::function<void(TxPieceVente&)>& modifier, bool valider)
    {
        // Works on a loaded copy, so the fixture's document stays as it was. With the identifiers
        // and number cleared, saving creates a new document instead of overwriting the first; the
        // line identifiers go too, for the same reason. The totals are computed after the change
        // and before saving, otherwise the stored totals would be those of the old lines.
        TxPieceVente p = TxPiecesVente::Charger(Piece(code));
        p.Id = 0;
        p.Numero.clear();
        p.Existant = false;
        for (TxLigneVente& l : p.Lignes)
            l.Id = 0;
        modifier(p);
        p.CalculerTotaux();
        return valider ? TxPiecesVente::EnregistrerValide(p) : TxPiecesVente::EnregistrerBrouillon(p);
    }
    // Written for a person to look at when the run names a folder.
    static void Garder(const QString& nom, const QByteArray& pdf)
    {
        // Does nothing unless ZOV_MODELES_PDF names a folder. A file that cannot be written is
        // skipped without failing the test, since this output is not part of the checks.
        const QString dossier = qEnvironmentVariable("ZOV_MODELES_PDF");
        if (dossier.isEmpty())
            return;
        QDir().mkpath(dossier);
        QFile f(QDir(dossier).filePath(nom + U(".pdf")));
        if (f.open(QIODevice::WriteOnly))
            f.write(pdf);
    }
};

// Ties a type of edition to the fixture document that prints it. Achat tells purchases from sales,
// which show different parties and references and do not all go through the same tests.
struct TxCasDocument {
    const char* Type;
    const char* Genre;
    bool Achat;
};

// Nine sales documents and eight purchase documents, the seventeen that the list of types counts
// under VENTES and ACHATS. The identity, totals, VAT and page heading tests loop over this table,
// so a new document type is printed by them only once it has a row here.
const TxCasDocument CasDocuments[] = {
    {"DEVIS", "DEVCLI", false},
    {"COMMANDE", "CDECLI", false},
    {"ORDRE_REPARATION", "ORCLI", false},
    {"BON_LIVRAISON", "BLCLI", false},
    {"BON_RETOUR", "BRCLI", false},
    {"FACTURE", "FACCLI", false},
    {"AVOIR", "AVOCLI", false},
    {"FACTURE_ACOMPTE", "ACOCLI", false},
    {"AVOIR_ACOMPTE", "AVACLI", false},
    {"DEMANDE_PRIX", "DEMPRX", true},
    {"COMMANDE_FOURNISSEUR", "CDEFOU", true},
    {"BON_RECEPTION", "BRFOU", true},
    {"RENVOI", "RMFOU", true},
    {"FACTURE_FOURNISSEUR", "FACFOU", true},
    {"AVOIR_FOURNISSEUR", "AVOFOU", true},
    {"FACTURE_ACOMPTE_FOURNISSEUR", "ACOFOU", true},
    {"AVOIR_ACOMPTE_FOURNISSEUR", "AVAFOU", true},
};

} // namespace

TEST_F(ModelesUsineRendus, ChaqueDocumentAvecSonIdentite)
{
    EXIGER_OUTIL("pdftotext");
    EXIGER_OUTIL("qpdf");
    const TxRenseignements societe = TxSocieteDal::Lire();
    for (const TxCasDocument& c : CasDocuments) {
        SCOPED_TRACE(c.Type);
        const qint64 id = Piece(c.Genre);
        // The supplier's reference is written before printing because the page must show it as
        // "Votre référence : CF-2025-118". Sales show the customer and the vehicle in its place.
        if (c.Achat)
            Ecrire(U("UPDATE PIECES_ACHAT SET REFERENCE_FOURNISSEUR = 'CF-2025-118' WHERE ID_PIECE = ?"), {id});
        const QByteArray pdf = PdfDocument(U(c.Type), id, 0);
        Garder(U(c.Type), pdf);
        EXPECT_EQ(test::VerifierQpdf(pdf), 0);
        const QString t = Texte(pdf);
        QStringList attendus = {Racine(U(c.Type), id, "Titre"), U("Garage de l'Atelier"), U("12 rue des Forges"),
                                U("44000 Nantes"), U("SIRET : 732 829 320 00074"), U("N° TVA : FR44732829320"),
                                societe.MentionFormeCapital(), societe.MentionRegistre(), U("Page 1 / 1"),
                                U("Désignation"), U("Courroie")};
        if (c.Achat)
            attendus << U("Pièces Auto") << U("Votre référence : CF-2025-118");
        else
            attendus << Racine(U(c.Type), id, "ClientNom") << U("AB-123-CD - Renault Clio");
        for (const QString& a : attendus) {
            // contains("") is true for any text, so an expected value that came back empty from
            // the source would pass unnoticed without this assertion.
            ASSERT_FALSE(a.isEmpty());
            EXPECT_TRUE(t.contains(Replie(a))) << a.toStdString() << "\n" << t.toStdString();
        }
        EXPECT_TRUE(t.contains(Montant(Nombre(U(c.Type), id, "NetAPayer")))) << t.toStdString();
        // The footer's legal mentions are not printed twice.
        EXPECT_EQ(t.count(Replie(societe.MentionRegistre())), 1);
        EXPECT_FALSE(t.contains(U("IBAN :")));
    }
}

// The designer opened from the print settings has no document: its preview
// of the factory invoice shows the dossier's last invoice instead of failing
// on the document's lines.
TEST_F(ModelesUsineRendus, LApercuDUnModeleDeDocumentSansDocument)
{
    TxDemandeEdition d;
    d.TypeEdition = U("FACTURE");
    TxContexteEdition c = ContexteDemande(d);
    ASSERT_FALSE(c.FichierModele.isEmpty());
    // The failure is required first: it shows that this context really has no document and that
    // the invoice's lines are what is missing. Without it the success after
    // DeclarerDernierDocument would prove nothing.
    try {
        RendreDocument(c, rdApercu);
        ADD_FAILURE() << "rendu sans document";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(U("FactureLignes"))) << e.what();
    }
    ASSERT_TRUE(DeclarerDernierDocument(c, U("FACTURE")));
    const auto document = RendreDocument(c, rdApercu);
    ASSERT_TRUE(document);
    const QString t = Texte(PdfEnOctets(document.get(), DossierImagesContexte(c)));
    EXPECT_TRUE(t.contains(Racine(U("FACTURE"), Piece("FACCLI"), "Titre"))) << t.toStdString();
    // Declared once: a second preview keeps it.
    EXPECT_TRUE(DeclarerDernierDocument(c, U("FACTURE")));
    // A type that prints no document.
    EXPECT_FALSE(DeclarerDernierDocument(c, U("CLIENTS")));
}

TEST_F(ModelesUsineRendus, LaFactureEtSesMentions)
{
    EXIGER_OUTIL("pdftotext");
    const qint64 id = Piece("FACCLI");
    const QString t = Texte(PdfDocument(U("FACTURE"), id, 0));
    // The title is checked against a fixed start before it is searched for in the page, since an
    // empty title would be found in any text.
    EXPECT_TRUE(Racine(U("FACTURE"), id, "Titre").startsWith(U("Facture n° ")));
    EXPECT_TRUE(t.contains(Racine(U("FACTURE"), id, "Titre")));
    for (const char* a : {"Transports Durand", "Kit de distribution", "Courroie",
                          "Main-d'œuvre mécanique", "Main-d'œuvre carrosserie", "Net à payer", "Total HT",
                          "Total TTC", "Indemnité forfaitaire pour frais de recouvrement due en cas de retard de paiement : 40 €.",
                          "Mode de règlement : Chèque"})
        EXPECT_TRUE(t.contains(U(a))) << a << "\n" << t.toStdString();
    EXPECT_TRUE(t.contains(Montant(Nombre(U("FACTURE"), id, "NetAPayer"))));
    // The VAT breakdown, one row per rate.
    EXPECT_TRUE(t.contains(Montant(Nombre(U("FACTURE"), id, "Tva1Base"))));
    EXPECT_TRUE(t.contains(Montant(Nombre(U("FACTURE"), id, "Tva2Base"))));
    EXPECT_TRUE(t.contains(U("20 %")) && t.contains(U("5,5 %"))) << t.toStdString();
    EXPECT_FALSE(t.contains(U("Annule et remplace")));
}

TEST_F(ModelesUsineRendus, MentionsSelonLeDocument)
{
    EXIGER_OUTIL("pdftotext");
    struct Cas {
        const char* Nom;
        const char* Type;
        std::function<qint64()> Document;
        QStringList Presents, Absents;
    };
    // Documents are given as functions and not as numbers, so each one is created or altered at
    // its own turn in the loop. The quote's index, changed directly in the table, is thus set just
    // before that quote is printed.
    const std::vector<Cas> cas = {
        {"acompte sans numéro", "FACTURE_ACOMPTE",
         [&] { return Copie("ACOCLI", [](TxPieceVente&) {}, false); },
         {U("Demande d'acompte"), U("N° attribué après paiement"), U("Acompte demandé")}, {U("Net à payer")}},
        {"devis à l'indice 2", "DEVIS",
         [&] {
             // The mention names the index being replaced, one less than the document's own:
             // INDICE = 2 must print "l'indice 1".
             Ecrire(U("UPDATE PIECES_VENTE SET INDICE = 2 WHERE ID_PIECE = ?"), {Piece("DEVCLI")});
             return Piece("DEVCLI");
         },
         {U("Annule et remplace l'indice 1")}, {}},
        {"facture provisoire", "FACTURE", [&] { return Copie("FACCLI", [](TxPieceVente&) {}, false); }, {},
         {U("Livraison :")}},
        {"livraison ailleurs", "FACTURE",
         [&] {
             return Copie("FACCLI",
                          [](TxPieceVente& p) {
                              // Starting from the billing address and changing three fields leaves
                              // the town untouched, which is why the expected line ends with
                              // "44100 Nantes" although no town is set here.
                              p.Livraison = p.Facturation;
                              p.Livraison.Nom = U("Atelier Durand");
                              p.Livraison.Adresse = U("5 quai Ouest");
                              p.Livraison.CodePostal = U("44100");
                          },
                          false);
         },
         {U("Livraison : Atelier Durand, 5 quai Ouest, 44100 Nantes")}, {}},
        {"lignes de chaque sorte", "DEVIS",
         [&] {
             return Copie("DEVCLI",
                          [](TxPieceVente& p) {
                              const auto ligne = [&](const char* type, const char* texte) {
                                  TxLigneVente l;
                                  l.TypeLigne = U(type);
                                  l.Libelle = U(texte);
                                  // The order is taken from the number of lines at the time of the
                                  // call, before the new line is added. Putting the title first
                                  // shifts the others, so the lines are renumbered before the last
                                  // three are appended: with n original lines the title makes n +
                                  // 1, and the text line then gets n + 2.
                                  l.Ordre = int32_t(p.Lignes.size()) + 1;
                                  return l;
                              };
                              p.Lignes.push_front(ligne("TITRE", "Travaux de carrosserie"));
                              for (int i = 0; i < p.Lignes.size(); ++i)
                                  p.Lignes[i].Ordre = i + 1;
                              p.Lignes.push_back(ligne("TEXTE", "Pièces garanties un an"));
                              p.Lignes.push_back(ligne("VIDE", ""));
                              p.Lignes.push_back(ligne("SOUS_TOTAL", ""));
                          },
                          false);
         },
         {U("Travaux de carrosserie"), U("Pièces garanties un an"), U("Sous-total")}, {}},
        {"facture sans TVA", "FACTURE",
         [&] {
             return Copie("FACCLI",
                          [](TxPieceVente& p) {
                              for (TxLigneVente& l : p.Lignes) {
                                  // Code and rate are changed together: the code decides which
                                  // legal ground is printed, the rate whether there is any VAT.
                                  // One without the other would describe a document that
                                  // contradicts itself.
                                  l.CodeTva = U("EXO");
                                  l.TauxTva = 0;
                              }
                          },
                          true);
         },
         // Its own ground, from its VAT code; neither the franchise nor the intra-community supply.
         {U("Exonération, article 261 du CGI.")}, {U("293 B"), U("262 ter")}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        const qint64 id = c.Document();
        const QByteArray pdf = PdfDocument(U(c.Type), id, 0);
        Garder(U(c.Type) + u'-' + U(c.Nom).replace(u' ', u'-'), pdf);
        const QString t = Texte(pdf);
        QStringList presents = c.Presents, absents = c.Absents;
        // Drafts carry a provisional mention taken from the source. It joins the expected texts
        // only when there is one, so the same loop serves documents with and without it.
        const QString provisoire = Racine(U(c.Type), id, "MentionProvisoire");
        if (!provisoire.isEmpty())
            presents << provisoire;
        for (const QString& a : presents)
            EXPECT_TRUE(t.contains(a)) << a.toStdString() << "\n" << t.toStdString();
        for (const QString& a : absents)
            EXPECT_FALSE(t.contains(a)) << a.toStdString();
    }
    // A draft shows its provisional mention, a validated one none.
    const qint64 brouillon = Copie("FACCLI", [](TxPieceVente&) {}, false);
    EXPECT_TRUE(Texte(PdfDocument(U("FACTURE"), brouillon, 0)).contains(U("BROUILLON")));
    const qint64 validee = Copie("FACCLI", [](TxPieceVente&) {}, true);
    // The invoice is validated and then frozen before printing. The source must already give an
    // empty provisional mention; the page is then searched for either word in case the template
    // writes it by itself.
    TxPiecesVente::Figer(validee);
    ASSERT_TRUE(Racine(U("FACTURE"), validee, "MentionProvisoire").isEmpty());
    const QString t = Texte(PdfDocument(U("FACTURE"), validee, 0));
    for (const char* mot : {"BROUILLON", "PROVISOIRE"})
        EXPECT_FALSE(t.contains(U(mot))) << mot;
}

TEST_F(ModelesUsineRendus, LaPlusLongueReferenceDuJeuDExempleSImprimeEntiere)
{
    EXIGER_OUTIL("pdftotext");
    // The widest article code of the sample set, as Arial 10 prints it.
    const QJsonArray articles = QJsonDocument::fromJson(Octets(qEnvironmentVariable("ZOV_RACINE")
                                                               + U("/exemples/rivura.json")))
                                    .object()
                                    .value(U("articles"))
                                    .toArray();
    ASSERT_GE(articles.size(), 5);
    TxMesure mesure;
    const TxStyle arial = test::Style(U("Arial"), 10);
    QString reference;
    // The widest code is found by measured width and not by number of characters, since in Arial a
    // few capitals can take more room than many narrow letters. The search starts from an empty
    // reference.
    for (const QJsonValue& a : articles) {
        const QString code = a.toObject().value(U("code")).toString();
        if (mesure.LargeurTexte(code, arial) > mesure.LargeurTexte(reference, arial))
            reference = code;
    }
    // Guards the case itself: if the sample set lost its wide codes, the test would still pass
    // while checking nothing difficult.
    ASSERT_GT(mesure.LargeurTexte(reference, arial), 25.0) << reference.toStdString();
    const auto avecReference = [&](const char* code) {
        return Copie(code,
                     [&](TxPieceVente& p) {
                         for (TxLigneVente& l : p.Lignes)
                             if (!l.Reference.isEmpty())
                                 l.Reference = reference;
                     },
                     false);
    };
    const qint64 facture = avecReference("FACCLI"), ordre = avecReference("ORCLI");
    // Purchase lines print the supplier's own reference, held in another column than the one
    // avecReference changes, so it is written directly on the lines of the fixture's supplier
    // invoice.
    Ecrire(U("UPDATE PIECES_ACHAT_LIGNES SET REFERENCE_FOURNISSEUR = ? WHERE ID_PIECE = ?"),
           {reference, Piece("FACFOU")});
    QString images;
    // The PDF/A is built from the rendered document itself, together with the image folder
    // returned through the last argument. This checks the visible page of a Factur-X without
    // having to build its XML.
    const auto rendue = RendreDocumentType(U("FACTURE"), facture, 0, &images);
    const struct {
        const char* Nom;
        QByteArray Pdf;
    } cas[] = {
        {"facture", PdfDocument(U("FACTURE"), facture, 0)},
        {"page visible du Factur-X", PdfAEnOctets(rendue.get(), images, {})},
        {"facture fournisseur", PdfDocument(U("FACTURE_FOURNISSEUR"), Piece("FACFOU"), 0)},
        {"bons de travail", PdfDocument(U("ORDRE_REPARATION"), ordre, 2)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        const QString t = Texte(c.Pdf);
        // The space after the reference matters: it shows that the code is whole and that the next
        // column has not run into it.
        EXPECT_TRUE(t.contains(reference + u' ')) << reference.toStdString() << "\n" << t.toStdString();
    }
}

TEST_F(ModelesUsineRendus, LeDevisImprimeSaDateDeValidite)
{
    EXIGER_OUTIL("pdftotext");
    const DateHeure date = TxPiecesVente::Charger(Piece("DEVCLI")).DatePiece;
    // Both expected dates are computed from the quote's date, so the test does not depend on the
    // day the fixture uses. The invoice case is checked against the same date, so the fixture's
    // quote and invoice must bear the same one.
    const QString le = date.VersDate().toString(U("dd/MM/yyyy")), fin = (date + 45).VersDate().toString(U("dd/MM/yyyy"));
    const auto valable = [&](const char* code, DateHeure validite) {
        return Copie(code, [&](TxPieceVente& p) { p.DateValidite = validite; }, false);
    };
    const struct {
        const char* Nom;
        const char* Type;
        qint64 Id;
        bool Imprimee;
    } cas[] = {
        {"devis daté", "DEVIS", valable("DEVCLI", date + 45), true},
        {"devis sans validité", "DEVIS", valable("DEVCLI", DateHeure()), false},
        {"facture copiée d'une pièce datée", "FACTURE", valable("FACCLI", date + 45), false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        const QString t = Texte(PdfDocument(U(c.Type), c.Id, 0));
        EXPECT_TRUE(t.contains(U("Date : ") + le)) << t.toStdString();
        // The comparison with Imprimee works in both directions: the validity must follow the date
        // on a quote that has one, and must be absent from a quote without it and from an invoice
        // even when the field is filled.
        EXPECT_EQ(t.contains(U("Date : ") + le + U(" - Valable jusqu'au ") + fin), c.Imprimee) << t.toStdString();
        EXPECT_EQ(t.contains(U("Valable")), c.Imprimee) << t.toStdString();
    }
}

TEST_F(ModelesUsineRendus, OrdreDeReparationEtBonsDeTravail)
{
    EXIGER_OUTIL("pdftotext");
    const qint64 id = Copie("ORCLI",
                            [](TxPieceVente& p) {
                                p.Reparation.Accord = true;
                                p.Reparation.AccordMode = U("SIGNE");
                                p.Reparation.AccordLe = DateHeure::Depuis(2025, 3, 10, 9);
                                p.Reparation.EntreeLe = DateHeure::Depuis(2025, 3, 10, 8);
                            },
                            false);
    // The last argument chooses the variant: 1 is the repair order given to the customer, 2 the
    // work slips printed from the same document.
    const QString ordre = Texte(PdfDocument(U("ORDRE_REPARATION"), id, 1));
    for (const char* a : {"AB-123-CD", "Accord du client : ", "Entrée du véhicule : "})
        EXPECT_TRUE(ordre.contains(U(a))) << a << "\n" << ordre.toStdString();
    EXPECT_TRUE(ordre.contains(Racine(U("ORDRE_REPARATION"), id, "AccordTexte")));

    const QByteArray bons = PdfDocument(U("ORDRE_REPARATION"), id, 2);
    Garder(U("ORDRE_REPARATION-bons"), bons);
    EXPECT_EQ(test::VerifierQpdf(bons), 0);
    // One part per workshop, each on its page with its own lines.
    const QString tout = Texte(bons);
    int pages = 0;
    // Walks the pages until one has no "Bon de travail", which is also what an empty text past the
    // end gives. With two slips, pages 1 and 2 are counted and page 3 ends the loop; the test on
    // page > 6 only bounds it if the output were far longer than expected.
    for (int page = 1;; ++page) {
        const QString t = TextePage(bons, page);
        if (!t.contains(U("Bon de travail")))
            break;
        ++pages;
        if (t.contains(U("atelier Mécanique"))) {
            EXPECT_TRUE(t.contains(U("Main-d'œuvre mécanique")));
            // The other workshop's labour must be absent as well: a slip listing the whole order
            // would pass the first check alone.
            EXPECT_FALSE(t.contains(U("Main-d'œuvre carrosserie")));
        } else if (t.contains(U("atelier Carrosserie"))) {
            EXPECT_TRUE(t.contains(U("Main-d'œuvre carrosserie")));
            EXPECT_FALSE(t.contains(U("Main-d'œuvre mécanique")));
        }
        if (page > 6)
            break;
    }
    EXPECT_GE(pages, 2) << tout.toStdString();
    EXPECT_TRUE(tout.contains(U("atelier Mécanique")) && tout.contains(U("atelier Carrosserie"))) << tout.toStdString();
    TxParametrages p;
    ASSERT_TRUE(ParametragesDuType(U("ORDRE_REPARATION"), p));
    EXPECT_EQ(p.Numeros, (QVector<int32_t>{1, 2}));
}

TEST_F(ModelesUsineRendus, LaPremiereEditionInstalleChaqueModeleEtSaCopieDUsine)
{
    // One print of one type is enough: it installs the whole shipped folder, and the files of the
    // other types are then compared byte for byte, both at their place and under Origine.
    PdfDocument(U("FACTURE"), Piece("FACCLI"), 0);
    for (const QString& f : FichiersLivres()) {
        const QString relatif = f.mid(DossierLivre().size());
        SCOPED_TRACE(relatif.toStdString());
        EXPECT_EQ(Octets(D + relatif), Octets(f));
        EXPECT_EQ(Octets(D + U("/Origine") + relatif), Octets(f));
    }
}

TEST_F(ModelesUsineRendus, FactureDeSoixanteLignesSurDeuxPages)
{
    EXIGER_OUTIL("pdftotext");
    const qint64 id = Copie("FACCLI",
                            [&](TxPieceVente& p) {
                                TxLigneVente modele;
                                // The labour line is copied before the list is cleared and serves
                                // as the pattern for sixty lines. Copie has already set its
                                // identifier to 0, so each copy is saved as a line of its own.
                                for (const TxLigneVente& l : p.Lignes)
                                    if (l.IdArticle == FMainOeuvre)
                                        modele = l;
                                p.Lignes.clear();
                                for (int i = 1; i <= 60; ++i) {
                                    TxLigneVente l = modele;
                                    l.Ordre = i;
                                    l.Libelle = U("Intervention %1").arg(i);
                                    p.Lignes.push_back(l);
                                }
                            },
                            true);
    const QByteArray pdf = PdfDocument(U("FACTURE"), id, 0);
    Garder(U("FACTURE-60-lignes"), pdf);
    EXPECT_EQ(test::VerifierQpdf(pdf), 0);
    const QString un = TextePage(pdf, 1), deux = TextePage(pdf, 2);
    EXPECT_TRUE(un.contains(U("Page 1 / 2")));
    EXPECT_TRUE(deux.contains(U("Page 2 / 2")));
    EXPECT_TRUE(un.contains(U("Désignation")) && deux.contains(U("Désignation")));
    // The net total belongs at the end of the document alone. Finding it on page 1 would mean that
    // the footer is repeated on each page or printed before the lines are finished.
    EXPECT_FALSE(un.contains(U("Net à payer")));
    EXPECT_TRUE(deux.contains(U("Net à payer")));
    // The number must be followed by a space or a line end, because "Intervention 1" is also the
    // beginning of "Intervention 10" to "Intervention 19".
    EXPECT_TRUE(un.contains(U("Intervention 1 ")) || un.contains(U("Intervention 1\n")));
    EXPECT_TRUE(deux.contains(U("Intervention 60")));
}

TEST_F(ModelesUsineRendus, LogoEtRubriquesVides)
{
    EXIGER_OUTIL("pdfimages");
    // Prints the invoice afresh at each call and counts the images of page 1: the listing has two
    // heading lines, so two lines mean 0 images and three mean 1. Calling it before and after the
    // logo is saved shows that the image comes from that file.
    const auto images = [&] {
        const QString liste = test::Poppler(U("pdfimages"), {U("-list"), U("-f"), U("1"), U("-l"), U("1")},
                                            PdfDocument(U("FACTURE"), Piece("FACCLI"), 0));
        return liste.split(u'\n', Qt::SkipEmptyParts).size() - 2; // two heading lines
    };
    EXPECT_EQ(images(), 0);
    // RGB32 has no alpha channel, so the PDF needs no separate transparency mask, which pdfimages
    // would list as one more image.
    QImage logo(120, 60, QImage::Format_RGB32);
    logo.fill(QColor(20, 60, 160));
    ASSERT_TRUE(logo.save(Logo()));
    EXPECT_EQ(images(), 1);

    // A company without SIRET, VAT number or bank: no label left alone.
    TxRenseignements s = TxSocieteDal::Lire();
    s.Siret.clear();
    s.TvaIntracom.clear();
    s.Iban.clear();
    TxSocieteDal::Enregistrer(s);
    const QString t = Texte(PdfDocument(U("FACTURE"), Piece("FACCLI"), 0));
    // A label is an orphan when nothing follows it. For the VAT number and the telephone the
    // search therefore includes the line end, so that a label followed by its value is not
    // mistaken for one.
    for (const char* orphelin : {"SIRET :", "IBAN :", "N° TVA : \n", "Tél. : \n"})
        EXPECT_FALSE(t.contains(U(orphelin))) << orphelin;
    EXPECT_TRUE(t.contains(U("Garage de l'Atelier")));
}

TEST_F(ModelesUsineRendus, FacturXPolicesIncorporees)
{
    EXIGER_OUTIL("pdffonts");
    // Stands in for the real assembler, which is set from outside the report code. It attaches the
    // XML it receives under the name factur-x.xml with the relationship "Alternative" and hands
    // back the PDF/A; TearDown removes it.
    DefinirAssembleurFacturX([](const TxDocumentRendu* document, const QString& images, const QByteArray& cii,
                                const QString&, const TxIdentiteFacturX& identite) {
        TxOptionsPdfA o;
        o.Titre = identite.Titre;
        o.Joints.push_back({U("factur-x.xml"), U("text/xml"), U("Alternative"), U("Factur-X"), cii, {}});
        return PdfAEnOctets(document, images, o);
    });
    const QByteArray pdf = PdfFacturX(U("FACTURE"), Piece("FACCLI"), "<x/>", U("urn:cen.eu:en16931:2017"), {}, 0);
    EXPECT_EQ(test::VerifierQpdf(pdf), 0);
    // The first two lines of the pdffonts listing are headings and are dropped. The assertion that
    // follows keeps the loop from passing on a document in which no font was found.
    const QStringList lignes = test::Poppler(U("pdffonts"), {}, pdf).split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(lignes.isEmpty());
    for (const QString& l : lignes) {
        // name type encoding emb sub uni object ID
        const QStringList champs = l.split(u' ', Qt::SkipEmptyParts);
        // Columns are counted from the end because a font type such as "CID TrueType" contains a
        // space and shifts those after it. The object ID takes two fields, so going back from the
        // last come generation, object, uni, sub and emb: emb is at size - 5.
        ASSERT_GE(champs.size(), 7) << l.toStdString();
        EXPECT_EQ(champs[champs.size() - 5], U("yes")) << l.toStdString();
    }
}

TEST_F(ModelesUsineRendus, LettresBordereauLivreEtListes)
{
    EXIGER_OUTIL("pdftotext");
    EXIGER_OUTIL("pdfinfo");
    // The invoice's due dates are marked as disputed before anything is printed, because the
    // account statement is expected to show the word "litige".
    Ecrire(U("UPDATE PIECES_VENTE_ECHEANCES SET LITIGE = TRUE WHERE ID_PIECE = ?"), {Piece("FACCLI")});
    struct Cas {
        const char* Type;
        std::function<QByteArray()> Pdf;
        QStringList Textes;
    };
    const std::vector<Cas> cas = {
        {"RELANCE", [&] { return PdfDocument(U("RELANCE"), FRelance, 0); },
         {U("Rappel"), U("Sauf erreur de notre part…"), U("Net à régler"), U("Transports Durand"),
          Montant(Nombre(U("RELANCE"), FRelance, "NetARegler"))}},
        {"RELEVE", [&] { return PdfDocument(U("RELEVE"), FClientPro, 0); },
         {U("Relevé de compte"), U("Solde"), U("litige"), U("Transports Durand"),
          Montant(Nombre(U("RELEVE"), FClientPro, "Solde"))}},
        {"REMISE", [&] { return PdfDocument(U("REMISE"), FRemise, 0); },
         {U("Banque du port"), U("1234567"), U("Total de la remise"), U("50,00"), U("Transports Durand")}},
        {"VOVN_LIVRE_POLICE", [&] { return PdfDemande(LivrePolice()); },
         {U("N° livre de police"), U("Pièce d'identité du vendeur"), U("Prix de vente TTC"), U("EF-456-GH"),
          U("LP-000070")}},
        {"CLIENTS", [&] { return PdfDemande(Liste("CLIENTS", "V_CLIENTS")); },
         {U("Liste des clients"), U("GARPRO"), U("Transports Durand"), U("DUPONT"), U("Jean Dupont"), U("Nantes")}},
        {"FOURNISSEURS", [&] { return PdfDemande(Liste("FOURNISSEURS", "V_FOURNISSEURS")); },
         {U("Liste des fournisseurs"), U("PIECAUTO"), U("Pièces Auto")}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Type);
        const QByteArray pdf = c.Pdf();
        Garder(U(c.Type), pdf);
        EXPECT_EQ(test::VerifierQpdf(pdf), 0);
        const QString t = Texte(pdf);
        for (const QString& a : c.Textes + QStringList{U("Garage de l'Atelier"), U("Page 1 / 1")}) {
            ASSERT_FALSE(a.isEmpty());
            EXPECT_TRUE(t.contains(a)) << a.toStdString() << "\n" << t.toStdString();
        }
        // The police book is the one edition here that must be in landscape: 297 mm by 210 mm, at
        // 72 points to 25.4 mm, is 841.89 by 595.276 points.
        if (QLatin1String(c.Type) == QLatin1String("VOVN_LIVRE_POLICE"))
            EXPECT_TRUE(test::Poppler(U("pdfinfo"), {}, pdf).contains(U("841.89 x 595.276")));
    }
}

// ---------------------------------------------------------------- what makes the total

using test::Centimes;
using test::CentimesImprimes;
using test::LirePageTotaux;
using test::MontantDuPied;
using test::NombreImprime;
using test::TxPageTotaux;

namespace {

// A line without article, as the editor leaves one typed by hand.
TxLigneVente LigneTapee(const char* reference, const char* libelle, double quantite, const char* prix, const char* codeTva,
                        double remise = 0)
{
    TxLigneVente l;
    l.TypeLigne = U("ARTICLE");
    l.Reference = U(reference);
    l.Libelle = U(libelle);
    l.Quantite = quantite;
    // The price is passed as text and not as a double, so that "0.0525" or "1.234" reaches the
    // money type with the decimals typed. The VAT rate is looked up from the code, which keeps the
    // two consistent.
    l.PrixUnitaireHt = test::M(prix);
    l.Remise = remise;
    l.CodeTva = U(codeTva);
    l.TauxTva = TxPiecesVente::TauxDuCode(l.CodeTva);
    return l;
}

TxLigneVente LigneDeSorte(const char* type, const char* libelle, double remise = 0)
{
    // For lines that are not articles: a title, a subtotal, or a discount on the group of lines
    // above it. They have no quantity or price, just a label and, for the discount, a rate.
    TxLigneVente l;
    l.TypeLigne = U(type);
    l.Libelle = U(libelle);
    l.Remise = remise;
    return l;
}

// A shape is a name for the trace and a function that turns a copied document into it. The
// function is run once for each of the seventeen document types, so it must give the same result
// each time.
struct TxFormeDocument {
    const char* Nom;
    std::function<void(TxPieceVente&)> Poser;
};

// The shapes a garage's documents take, each on every template.
std::vector<TxFormeDocument> FormesDocuments()
{
    const auto lignes = [](std::initializer_list<TxLigneVente> l) {
        // The lines are copied into the returned function because the initializer list no longer
        // exists when the function is called. The copy is left unchanged by a call, and the order
        // is numbered from 1 in the document itself.
        return [v = QVector<TxLigneVente>(l)](TxPieceVente& p) {
            p.Lignes = v;
            for (int i = 0; i < p.Lignes.size(); ++i)
                p.Lignes[i].Ordre = i + 1;
        };
    };
    // The common base of most shapes: 2 × 48,90 and 1 × 12,50 give 110,30 before tax, at two VAT
    // rates. The shapes built on it add one footer element at a time, so a failure points to that
    // element.
    const auto deux = lignes({LigneTapee("A1", "Plaquettes de frein", 2, "48.90", "T20"),
                              LigneTapee("A2", "Ampoule H7", 1, "12.50", "T55")});
    return {
        {"sans remise", deux},
        {"remises de lignes", lignes({LigneTapee("A1", "Plaquettes de frein", 2, "48.90", "T20", 10),
                                      LigneTapee("A2", "Balai d'essuie-glace", 3, "19.99", "T55", 5),
                                      LigneTapee("A3", "Main-d'œuvre", 1, "40.00", "T20")})},
        {"remise de pied en taux", [deux](TxPieceVente& p) { deux(p); p.RemisePied = 3; }},
        {"remise de pied en montant", [deux](TxPieceVente& p) { deux(p); p.RemisePiedMontant = test::M("10.00"); }},
        {"escompte", [deux](TxPieceVente& p) { deux(p); p.EscomptePied = 2; }},
        {"port et frais",
         [deux](TxPieceVente& p) {
             deux(p);
             p.PortHt = test::M("15.00");
             p.PortCodeTva = U("T20");
             p.FraisHt = test::M("4.50");
             p.FraisCodeTva = U("T20");
         }},
        {"lignes libres",
         [deux](TxPieceVente& p) {
             deux(p);
             // Two free lines of opposite sign: one adds 3,20 with VAT, the other takes off 5,00
             // with no VAT code. Their second field, the rate, is 0, so the page must print the
             // label alone, without a percentage.
             p.Libres[0] = {U("Participation aux déchets"), 0, test::M("3.20"), U("T20"), 20};
             p.Libres[1] = {U("Geste commercial"), 0, test::M("-5.00"), QString(), 0};
         }},
        {"trois taux",
         [l = lignes({LigneTapee("A1", "Plaquettes de frein", 2, "48.90", "T20", 10),
                      LigneTapee("A2", "Diagnostic", 2, "35.00", "I10"),
                      LigneTapee("A3", "Balai d'essuie-glace", 3, "19.99", "T55", 5),
                      LigneTapee("A4", "Disques", 1, "27.48", "T20")})](TxPieceVente& p) {
             l(p);
             p.RemisePied = 3;
         }},
        {"remise d'un groupe de lignes",
         lignes({LigneDeSorte("TITRE", "Freinage"), LigneTapee("A1", "Plaquettes de frein", 2, "48.90", "T20"),
                 LigneTapee("A2", "Main-d'œuvre", 1, "40.00", "T20"), LigneDeSorte("REMISE", "Remise fidélité", 5),
                 LigneDeSorte("SOUS_TOTAL", "")})},
        // Unit prices as typed: 3 × 1,234 is 3,70, 7 × 9,88 less 3 % is 67,09.
        {"prix à décimales", lignes({LigneTapee("A1", "Rondelle", 3, "1.234", "T20"),
                                     LigneTapee("A2", "Huile au litre", 7, "9.88", "T20", 3),
                                     LigneTapee("A3", "Vis", 12, "0.0525", "T55")})},
        {"prix et montant nuls", lignes({LigneTapee("A1", "Plaquettes de frein", 2, "48.90", "T20"),
                                         LigneTapee("A2", "Contrôle offert", 1, "0", "T20")})},
        {"ligne non comprise",
         [deux](TxPieceVente& p) {
             deux(p);
             // An optional line shows its designation but must stay out of the total: 4 × 120,00
             // would be plain to see if it were added to the 110,30 of the other two.
             TxLigneVente option = LigneTapee("A3", "Jantes alliage en option", 4, "120.00", "T20");
             option.NonCompris = true;
             option.Ordre = int32_t(p.Lignes.size()) + 1;
             p.Lignes << option;
         }},
        {"ligne libre en taux",
         [deux](TxPieceVente& p) {
             deux(p);
             // The reverse of the free lines by amount: a rate of 2 and an empty amount, which is
             // left to the computation of the totals. The page must then print the rate after the
             // label.
             p.Libres[0] = {U("Participation aux déchets"), 2, Monnaie(), U("T20"), 20};
         }},
        // A line whose amount counts prints whatever its mark.
        {"ligne comptée marquée non imprimable",
         [deux](TxPieceVente& p) {
             deux(p);
             p.Lignes[0].NonImprimable = true;
         }},
    };
}

} // namespace

// Every shipped template of a document prints what makes its total: each
// line's discount, and between the lines and the net total each footer item,
// so that the page adds up to the totals the document stores.
TEST_F(ModelesUsineRendus, ChaqueModeleImprimeCeQuiFaitSonTotal)
{
    EXIGER_OUTIL("pdftotext");
    const std::vector<TxFormeDocument> formes = FormesDocuments();
    for (const TxCasDocument& c : CasDocuments) {
        for (const TxFormeDocument& f : formes) {
            SCOPED_TRACE(std::string(c.Type) + " - " + f.Nom);
            const qint64 id = Copie(c.Genre, f.Poser, false);
            // The document is loaded again after saving, so the page is compared with what the
            // dossier stores and not with the object that was built in memory.
            const TxPieceVente p = TxPiecesVente::Charger(id);
            const QByteArray pdf = PdfDocument(U(c.Type), id, 0);
            if (QLatin1String(c.Type) == QLatin1String("FACTURE"))
                Garder(U("FACTURE-") + U(f.Nom).replace(u' ', u'-'), pdf);
            const QString texte = Texte(pdf);
            const TxPageTotaux page = LirePageTotaux(texte);
            const QString trace = texte.left(6000);

            // The discount column, when a line has a discount.
            bool remises = false;
            // Only a discount on an article line brings in the column. A discount on a group of
            // lines is a line of its own and a footer discount is in the totals; with either of
            // them alone the column must be absent.
            for (const TxLigneVente& l : p.Lignes)
                remises = remises || (l.EstArticle() && l.Remise != 0);
            EXPECT_EQ(page.Entete.contains(U("Remise")), remises) << page.Entete.toStdString();

            // Each article line: quantity × price less its discount gives its amount.
            int64_t lignes = 0;
            int articles = 0;
            for (const QStringList& cellules : page.Lignes) {
                int64_t montant = 0;
                CentimesImprimes(cellules.last(), montant);
                // A subtotal repeats amounts already counted, so it is skipped. Other lines with
                // an amount are added before the article check below, so that the line taking 5 %
                // off a group lowers the sum as it must.
                if (cellules.first().startsWith(U("Sous-total")))
                    continue;
                lignes += montant;
                // The shapes use the references A1 to A4, and this is how article lines are told
                // from the others. An article with another form of reference would be missing from
                // the count checked further down.
                if (!QRegularExpression(U("^A\\d$")).match(cellules.first()).hasMatch())
                    continue;
                ++articles;
                // Reference, designation, quantity, price, [discount,] VAT, amount.
                ASSERT_GE(cellules.size(), 6) << cellules.join(U(" | ")).toStdString();
                // Cells are located from the end of the line. With a discount there are seven, the
                // discount is at size - 3 and the quantity at 7 - 5 = 2; without one there are
                // six, size - 3 is the price, which has no percent sign, and the quantity is at 6
                // - 4 = 2.
                const bool avecRemise = cellules[cellules.size() - 3].endsWith(u'%');
                EXPECT_TRUE(remises || !avecRemise);
                const qsizetype q = cellules.size() - (avecRemise ? 5 : 4);
                const double quantite = NombreImprime(cellules[q]), prix = NombreImprime(cellules[q + 1]);
                const double remise = avecRemise ? NombreImprime(cellules[q + 2]) : 0;
                // Recomputes the amount from the figures a reader sees, rounded to the cent: 3 ×
                // 19,99 less 5 % is 56,9715, so 5697 cents must be printed. A unit price shown
                // with too few decimals, such as 0,05 for 0,0525, would break the equality.
                EXPECT_EQ(std::llround(quantite * prix * (1 - remise / 100) * 100), montant)
                    << cellules.join(U(" | ")).toStdString();
            }
            // Every article line with its figures; one not included says so instead of an amount.
            int attendus = 0, nonCompris = 0;
            // The conditional picks the counter to raise, and lines that are not articles add 0.
            // An optional line must be missing from the figures and present as "non compris", so
            // both counts are compared.
            for (const TxLigneVente& l : p.Lignes)
                (l.NonCompris ? nonCompris : attendus) += l.EstArticle() ? 1 : 0;
            EXPECT_EQ(articles, attendus) << trace.toStdString();
            EXPECT_EQ(int(texte.count(U("non compris"))), nonCompris) << trace.toStdString();
            EXPECT_EQ(lignes, Centimes(p.TotalHtLignes)) << trace.toStdString();

            // The footer items, each with its label, between the lines and the net total.
            QVector<std::pair<QString, int64_t>> items;
            // The footer items are rebuilt from the stored totals with the sign they have on the
            // page: discounts negative, carriage and costs positive. A discount given as a rate
            // shows that rate in its label, one given as an amount has the plain label "Remise".
            if (!p.TotalRemisePied.EstNul())
                items.push_back({p.RemisePied != 0 ? U("Remise %1 %").arg(FormaterAuPlus(p.RemisePied, 2)) : U("Remise"),
                                 -Centimes(p.TotalRemisePied)});
            if (!p.TotalEscompte.EstNul())
                items.push_back({U("Escompte %1 %").arg(FormaterAuPlus(p.EscomptePied, 2)), -Centimes(p.TotalEscompte)});
            if (!p.PortHt.EstNul())
                items.push_back({U("Port"), Centimes(p.PortHt)});
            if (!p.FraisHt.EstNul())
                items.push_back({U("Frais de facturation"), Centimes(p.FraisHt)});
            // A free line by rate says its rate.
            for (const TxLigneLibre& l : p.Libres)
                if (!l.Montant.EstNul())
                    items.push_back({l.Taux != 0 ? l.Libelle + u' ' + FormaterAuPlus(l.Taux, 2) + U(" %") : l.Libelle,
                                     Centimes(l.Montant)});
            // The label depends on the footer: without items the lines' total is simply "Total
            // HT", with items it becomes "Total HT des lignes" and a "Total HT net" closes the
            // sum. With carriage and costs, 110,30 + 15,00 + 4,50 must come to a printed 129,80.
            int64_t net = items.isEmpty() ? MontantDuPied(page, U("Total HT")) : MontantDuPied(page, U("Total HT des lignes"));
            EXPECT_EQ(net, lignes) << trace.toStdString();
            for (const auto& [libelle, montant] : items) {
                bool trouve = false;
                EXPECT_EQ(MontantDuPied(page, libelle, &trouve), montant) << libelle.toStdString();
                EXPECT_TRUE(trouve) << libelle.toStdString() << "\n" << trace.toStdString();
                net += montant;
            }
            const int64_t imprime = items.isEmpty() ? MontantDuPied(page, U("Total HT")) : MontantDuPied(page, U("Total HT net"));
            EXPECT_EQ(net, imprime) << trace.toStdString();
            EXPECT_EQ(imprime, Centimes(p.TotalHtNet));
            EXPECT_EQ(MontantDuPied(page, U("Total TVA")), Centimes(p.TotalTva)) << trace.toStdString();
            EXPECT_EQ(MontantDuPied(page, U("Total TTC")), Centimes(p.TotalTtc));
            EXPECT_EQ(imprime + MontantDuPied(page, U("Total TVA")), MontantDuPied(page, U("Total TTC")));

            // The VAT breakdown: a rate on every row, bases adding up to the net total.
            QVector<TxVentilationTva> ventilation;
            // A rate whose base and tax are both zero has no row on the page, so it is dropped
            // before the sizes are compared.
            for (const TxVentilationTva& v : TxPiecesVente::VentilationTva(p))
                if (!v.Base.EstNul() || !v.Tva.EstNul())
                    ventilation << v;
            int64_t bases = 0;
            ASSERT_EQ(page.Tva.size(), ventilation.size()) << trace.toStdString();
            for (qsizetype i = 0; i < ventilation.size(); ++i) {
                // Cells are separated by at least two spaces, because "5,5 %" or an amount in
                // thousands contains a single one. Each row must give exactly three: rate, base
                // and tax.
                const QStringList cellules = page.Tva[i].split(QRegularExpression(U("\\s{2,}")), Qt::SkipEmptyParts);
                ASSERT_EQ(cellules.size(), 3) << page.Tva[i].toStdString();
                EXPECT_EQ(cellules[0], FormaterAuPlus(ventilation[i].Taux, 2) + U(" %"));
                int64_t base = 0, tva = 0;
                EXPECT_TRUE(CentimesImprimes(cellules[1], base) && CentimesImprimes(cellules[2], tva));
                EXPECT_EQ(base, Centimes(ventilation[i].Base));
                EXPECT_EQ(tva, Centimes(ventilation[i].Tva));
                bases += base;
            }
            EXPECT_EQ(bases, imprime);
        }
    }
}

// What a sales document shows of its VAT, on each shipped sales template:
// under the franchise no VAT at all, the 293 B once and no VAT total; a sale
// on the margin scheme its « Prix » with no VAT table; the mention that no
// cash discount is granted only where none is.
TEST_F(ModelesUsineRendus, ChaqueModeleMontreLaTvaQueLeDocumentPorte)
{
    EXIGER_OUTIL("pdftotext");
    const QString franchise = U("TVA non applicable, article 293 B du CGI."),
                  marge = U("Régime particulier - Biens d'occasion : TVA sur la marge, article 297 A du CGI."),
                  sansEscompte = U("Pas d'escompte pour paiement anticipé.");
    // Changes the VAT scheme in the company's record. It has to be done before Copie, since the
    // totals are computed there: under the franchise the same T20 and T55 lines must end with no
    // VAT.
    const auto regime = [](const char* r) {
        TxRenseignements s = TxSocieteDal::Lire();
        s.RegimeTva = U(r);
        TxSocieteDal::Enregistrer(s);
    };
    struct Cas {
        const char* Nom;
        const char* Regime;
        std::function<void(TxPieceVente&)> Poser;
        QStringList Presents, Absents;
        QString Total; // the label of the net total
    };
    const auto deux = [](TxPieceVente& p) {
        p.Lignes = {LigneTapee("A1", "Plaquettes de frein", 2, "48.90", "T20"), LigneTapee("A2", "Ampoule H7", 1, "12.50", "T55")};
        p.Lignes[0].Ordre = 1;
        p.Lignes[1].Ordre = 2;
    };
    // The expected labels change with the scheme, since a page without VAT must not speak of
    // amounts before tax: "P.U. HT" becomes "P.U.", and "Total HT" and "Total HT net" become
    // "Total" and "Total net". On the margin scheme the net total is called "Prix".
    const std::vector<Cas> cas = {
        {"TVA", "REEL_MENSUEL", deux, {sansEscompte, U("Taux TVA"), U("Total TVA"), U("P.U. HT")}, {franchise}, U("Total HT")},
        {"escompte", "REEL_MENSUEL",
         [&](TxPieceVente& p) {
             deux(p);
             p.EscomptePied = 2;
         },
         {U("Escompte 2 %"), U("Total TVA")}, {sansEscompte}, U("Total HT net")},
        {"franchise", "FRANCHISE", deux, {franchise, U("P.U."), sansEscompte}, {U("Taux TVA"), U("Total TVA"), U("Total TTC"), U("P.U. HT")},
         U("Total")},
        {"franchise avec port", "FRANCHISE",
         [&](TxPieceVente& p) {
             deux(p);
             p.PortHt = test::M("15.00");
             p.PortCodeTva = U("T20");
         },
         {franchise, U("Total des lignes")}, {U("Taux TVA"), U("Total TVA")}, U("Total net")},
        {"marge", "REEL_MENSUEL",
         [](TxPieceVente& p) {
             p.Lignes = {LigneTapee("VO1", "Renault Clio d'occasion", 1, "9800.00", "MARGE")};
             p.Lignes[0].Ordre = 1;
         },
         {marge, U("Prix")}, {franchise, U("Taux TVA"), U("Total TVA"), U("Total HT"), U("P.U. HT")}, U("Prix")},
    };
    for (const Cas& c : cas) {
        regime(c.Regime);
        for (const TxCasDocument& d : CasDocuments) {
            // The purchase documents are left out: these mentions concern the VAT that the garage
            // itself charges or does not charge.
            if (d.Achat)
                continue;
            SCOPED_TRACE(std::string(c.Nom) + " - " + d.Type);
            const qint64 id = Copie(d.Genre, c.Poser, false);
            const TxPieceVente p = TxPiecesVente::Charger(id);
            const QString t = Texte(PdfDocument(U(d.Type), id, 0));
            if (QLatin1String(d.Type) == QLatin1String("FACTURE"))
                Garder(U("FACTURE-tva-") + U(c.Nom).replace(u' ', u'-'), PdfDocument(U(d.Type), id, 0));
            for (const QString& a : c.Presents)
                EXPECT_TRUE(t.contains(a)) << a.toStdString() << "\n" << t.toStdString();
            for (const QString& a : c.Absents)
                EXPECT_FALSE(t.contains(a)) << a.toStdString() << "\n" << t.toStdString();
            // The cases above already require or forbid the mention; this adds that it may not be
            // printed twice, for instance in the totals and again in the footer.
            EXPECT_LE(t.count(franchise), 1);
            // The net total under its label; nothing charged that the page does not show.
            const TxPageTotaux page = LirePageTotaux(t);
            EXPECT_EQ(MontantDuPied(page, c.Total), Centimes(p.TotalHtNet)) << c.Total.toStdString() << "\n" << t.toStdString();
            // The absence of VAT on the page is right only if the document charges none. The
            // stored VAT must therefore be nil in the two franchise cases and in the margin case.
            if (QLatin1String(c.Regime) == QLatin1String("FRANCHISE") || QLatin1String(c.Nom) == QLatin1String("marge"))
                EXPECT_TRUE(p.TotalTva.EstNul());
        }
    }
    // Puts back the ordinary scheme, since the last change would otherwise stay in the company's
    // record.
    regime("REEL_MENSUEL");
}

// A page that carries no line prints no lines' heading: the footer of a
// long document, alone on its last page, sits under the page's header only.
TEST_F(ModelesUsineRendus, UnePageSansLigneNImprimePasLEnteteDesLignes)
{
    EXIGER_OUTIL("pdftotext");
    for (const TxCasDocument& c : CasDocuments) {
        SCOPED_TRACE(c.Type);
        bool pageSeule = false;
        // How many lines fill a page differs from one template to another, so five lengths are
        // tried to reach, on each of them, a last page that holds the footer alone.
        for (const int n : {58, 64, 70, 76, 82}) {
            const qint64 id = Copie(c.Genre,
                                    [&](TxPieceVente& p) {
                                        p.Lignes.clear();
                                        for (int i = 1; i <= n; ++i) {
                                            TxLigneVente l = LigneTapee("A1", "", 1, "10.00", "T20");
                                            l.Libelle = U("Intervention %1").arg(i);
                                            l.Ordre = i;
                                            p.Lignes.push_back(l);
                                        }
                                    },
                                    false);
            const QByteArray pdf = PdfDocument(U(c.Type), id, 0);
            // Starts at page 2, since the first page holds the first lines. The loop ends at the
            // empty text that TextePage gives past the last page.
            for (int page = 2;; ++page) {
                const QString t = TextePage(pdf, page);
                if (t.isEmpty())
                    break;
                const bool lignes = t.contains(U("Intervention "));
                pageSeule = pageSeule || !lignes;
                // An equality and not two separate checks: the heading must be there when the page
                // has at least one line and missing when it has none. The lines are recognised by
                // the "Intervention " in their label.
                EXPECT_EQ(t.contains(U("Désignation")), lignes) << n << " lignes, page " << page << "\n" << t.toStdString();
            }
        }
        // Without this the test could pass although no length had pushed the footer onto a page of
        // its own. If a change of layout makes it fail, the lengths above are what to adjust.
        EXPECT_TRUE(pageSeule) << "aucune page sans ligne : le cas n'est pas éprouvé";
    }
}

// The printed invoice and quote carry their fonts, with Unicode maps: a
// reader substitutes none, and a character outside Windows-1252 reads back.
TEST_F(ModelesUsineRendus, PolicesIncorporeesAvecUnicode)
{
    EXIGER_OUTIL("pdffonts");
    EXIGER_OUTIL("pdftotext");
    // "Œuvre"-style ligatures and the euro sign exist in Windows-1252, but "Ł" and "ő" do not: a
    // font limited to that encoding would lose or replace them.
    const QString designation = U("Cœur 5 € Łada ő");
    for (const char* genre : {"FACCLI", "DEVCLI"}) {
        SCOPED_TRACE(genre);
        const qint64 id = Copie(genre,
                                [&](TxPieceVente& p) {
                                    p.Lignes = {LigneTapee("A1", "", 1, "5.00", "T20", 10)};
                                    p.Lignes[0].Libelle = designation;
                                    p.Lignes[0].Ordre = 1;
                                },
                                false);
        const QByteArray pdf = PdfDocument(QLatin1String(genre) == QLatin1String("FACCLI") ? U("FACTURE") : U("DEVIS"), id, 0);
        EXPECT_EQ(test::VerifierQpdf(pdf), 0);
        const QStringList lignes = test::Poppler(U("pdffonts"), {}, pdf).split(u'\n', Qt::SkipEmptyParts).mid(2);
        ASSERT_FALSE(lignes.isEmpty());
        for (const QString& l : lignes) {
            // name type encoding emb sub uni object ID
            const QStringList champs = l.split(u' ', Qt::SkipEmptyParts);
            ASSERT_GE(champs.size(), 7) << l.toStdString();
            EXPECT_EQ(champs[champs.size() - 5], U("yes")) << "emb : " << l.toStdString();
            // The uni column, third from the end, tells whether the font has a map back to
            // Unicode. That map is what lets the designation be extracted below with its own
            // letters, and lets a reader search or copy it.
            EXPECT_EQ(champs[champs.size() - 3], U("yes")) << "uni : " << l.toStdString();
            // The standard fonts that a reader supplies by itself are listed as Type 1, so none of
            // these may remain beside the embedded ones.
            EXPECT_FALSE(l.contains(U("Type 1"))) << l.toStdString();
        }
        const QString t = Texte(pdf);
        EXPECT_TRUE(t.contains(designation)) << t.toStdString();
    }
}
