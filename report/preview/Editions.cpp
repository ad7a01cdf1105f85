/*
 * Installs shipped templates into a dossier's templates folder, follows their later changes, and
 * picks the variant to print with. Two files per template make this work: the variant the user may
 * edit and a factory copy under "Origine". While their bytes are equal the variant counts as
 * untouched and takes new text; once they differ it is left alone. ModelesLivresChanges reports
 * the change in both cases. ParametragesDuType and ChoisirModele run the once-per-folder
 * installation before they list variants, so a new folder is filled first. The set of folders
 * already handled is shared for the whole run.
 */
#include "report/preview/Editions.h"

#include "core/Connexion.h"
#include "core/Echecs.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/documents/Ventes.h"
#include "report/language/Valeur.h"
#include "report/sources/SourceEditionsBases.h"
#include "report/templates/Catalogue.h"
#include "report/templates/Impression.h"
#include "report/templates/Parametrages.h"
#include "report/templates/Versions.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace zov::report {

// Unset by default; InstallerModelesUsineUneFois then drops the warnings.
std::function<void(const QString& message)> xAvertissementModeles;

namespace {

// One kind of document per type of edition, sales first.
const char* const GenresImprimes[] = {"DEVCLI", "CDECLI", "ORCLI",  "BLCLI",  "BRCLI",  "FACCLI",
                                      "AVOCLI", "ACOCLI", "AVACLI", "DEMPRX", "CDEFOU", "BRFOU",
                                      "RMFOU",  "FACFOU", "AVOFOU", "ACOFOU", "AVAFOU"};

QSet<QString>& Installes()
{
    static QSet<QString> dossiers;
    return dossiers;
}

QString Cle(const QString& dossier) { return CheminAbsolu(dossier); }

// As many saved versions as the designer keeps of a template.
constexpr int32_t VersionsGardees = 20;

// The factory copy of that type and label under "Origine", empty when there
// is none: shipped before, its variant kept or deleted by the user since.
QString CopieUsine(const QString& dossier, const QString& type, const QString& libelle)
{
    const QString origine = QDir(CheminSurDisque(dossier)).filePath(QStringLiteral("Origine/") + type);
    for (const QString& nom : FichiersModele(origine)) {
        const QString chemin = QDir(origine).filePath(nom);
        try {
            const TxFicheModele copie = FicheModele(chemin);
            // Matches on what the header holds, not on the file name, so a copy is found whatever
            // its file is called.
            if (MemeTexteSansCasse(Rogner(copie.TypeEdition), type) && MemeTexteSansCasse(LibelleFiche(copie), libelle))
                return chemin;
        } catch (const ExReport&) {
            // An unreadable copy counts for nothing.
        }
    }
    return {};
}

// A shipped template changed since its factory copy was made: the copy takes
// the new text under its own identity, and so does the variant made from it
// (same place outside "Origine") while it still holds the copy's bytes, its
// old text kept as a version. A variant the user edited, renamed or deleted
// stays as it is: the new text waits in "Origine".
void SuivreModeleLivre(const QString& dossier, const QString& type, const QString& livre, const QString& copie)
{
    const QByteArray ancien = LireOctets(copie);
    const TxFicheModele identite = FicheModele(copie);
    // The shipped bytes get the copy's type, number and label before the comparison, so that what
    // differs between the two is the template's text rather than its identity.
    const QByteArray nouveau = EnteteReecrite(LireOctets(livre), NomFichier(livre), Rogner(identite.TypeEdition),
                                              identite.Numero, LibelleFiche(identite));
    if (nouveau == ancien)
        return;
    const QString variante = QDir(CheminSurDisque(dossier)).filePath(type + u'/' + NomFichier(copie));
    if (QFileInfo(variante).isFile() && LireOctets(variante) == ancien) {
        // The variant is written before the copy. If this step throws, the copy still holds the
        // old text, so the next installation sees the same difference and tries again; with the
        // copy written first, the variant would no longer match it and would pass for an edited
        // one.
        VersionnerFichier(variante, VersionsGardees);
        RemplacerOctets(variante, nouveau);
    }
    RemplacerOctets(copie, nouveau);
}

} // namespace

// Groups and types share one flat list, a group having an empty Parent, so LibelleTypeEdition also
// finds the label of "VENTES". TRAIT_LIBRE has no parent either, though templates are looked up
// under it as a type. The list is built anew on each call, with labels translated at that moment.
QVector<TxTypeEdition> TypesEdition()
{
    const QString ventes = QStringLiteral("VENTES"), achats = QStringLiteral("ACHATS");
    const QString reglements = QStringLiteral("REGLEMENTS"), fichiers = QStringLiteral("FICHIERS");
    QVector<TxTypeEdition> types{{ventes, Traduire(QStringLiteral("Documents de vente")), {}},
                                 {achats, Traduire(QStringLiteral("Documents d'achat")), {}}};
    for (const char* g : GenresImprimes) {
        const QString code = QString::fromLatin1(g);
        types.push_back({TxPiecesVente::TypeEdition(code), TxPiecesVente::LibelleType(code),
                         TxPiecesVente::EstTypeAchat(code) ? achats : ventes});
    }
    types.push_back({reglements, Traduire(QStringLiteral("Règlements")), {}});
    types.push_back({QStringLiteral("RELANCE"), Traduire(QStringLiteral("Relance")), reglements});
    types.push_back({QStringLiteral("RELEVE"), Traduire(QStringLiteral("Relevé de compte")), reglements});
    types.push_back({QStringLiteral("REMISE"), Traduire(QStringLiteral("Remise de chèques")), reglements});
    types.push_back({fichiers, Traduire(QStringLiteral("Fichiers")), {}});
    types.push_back({QStringLiteral("CLIENTS"), Traduire(QStringLiteral("Clients")), fichiers});
    types.push_back({QStringLiteral("FOURNISSEURS"), Traduire(QStringLiteral("Fournisseurs")), fichiers});
    types.push_back({QStringLiteral("PARAM_COMMISSIONS"), Traduire(QStringLiteral("Calcul des commissions")), fichiers});
    types.push_back({QStringLiteral("VOVN_LIVRE_POLICE"), Traduire(QStringLiteral("Livre de police")), fichiers});
    types.push_back({QStringLiteral("TRAIT_LIBRE"), Traduire(QStringLiteral("Éditions personnalisées")), {}});
    return types;
}

bool EstTypeListe(const QString& code)
{
    // CLIENTS passes, RELANCE fails because its parent is REGLEMENTS, and the group code FICHIERS
    // itself fails because its parent is empty.
    for (const TxTypeEdition& t : TypesEdition())
        if (t.Parent == QLatin1String("FICHIERS") && MemeTexteSansCasse(t.Code, Rogner(code)))
            return true;
    return false;
}

QString LibelleTypeEdition(const QString& code)
{
    for (const TxTypeEdition& t : TypesEdition())
        if (MemeTexteSansCasse(t.Code, Rogner(code)))
            return t.Libelle;
    return {};
}

QStringList InstallerModelesUsine(const QString& dossier, const QString& dossierUsine)
{
    QStringList avertissements;
    if (Rogner(dossier).isEmpty() || !QFileInfo(dossierUsine).isDir())
        return avertissements;
    QStringList livres;
    QDirIterator it(dossierUsine, {QStringLiteral("*.modele")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        livres.append(it.next());
    // QDirIterator promises no order; sorting makes the templates arrive in the same order on each
    // machine.
    livres.sort();
    for (const QString& livre : livres) {
        try {
            const TxFicheModele fiche = FicheModele(livre);
            const QString type = Rogner(fiche.TypeEdition);
            if (type.isEmpty())
                throw ExReport(Traduire(QStringLiteral("Importer : le type d'édition manque")));
            // Shipped before: never brought back, only followed.
            if (const QString copie = CopieUsine(dossier, type, LibelleFiche(fiche)); !copie.isEmpty()) {
                SuivreModeleLivre(dossier, type, livre, copie);
                continue;
            }
            CreerDossier(dossier);
            const QString cible = ImporterParametrage(livre, dossier, type);
            // The copy is taken from the imported file, not from the shipped one, so that variant
            // and copy start with equal bytes. SuivreModeleLivre and ModelesLivresChanges rely on
            // that equality to tell an untouched variant from an edited one.
            const QString copie = CheminOrigine(cible, dossier);
            CreerDossier(DossierDe(copie));
            EcrireSiAbsent(copie, LireOctets(cible));
        } catch (const std::exception& e) {
            avertissements.append(PhraseAvecRaison(
                Format(Traduire(QStringLiteral("Le modèle d'exemple « %s » n'a pas pu être copié dans %s")), {NomFichier(livre), dossier}),
                TxConnexion::TraduireErreurOuMessage(e)));
        }
    }
    return avertissements;
}

QVector<TxChangementModele> ChangementsDuTexte(const QByteArray& texte)
{
    // Held as UTF-8 bytes because the text is searched as bytes: the "é" takes two of them, and
    // marque.size() below must count both to cut at the right place.
    static const QByteArray marque = QStringLiteral("; Changé dans la version ").toUtf8();
    QVector<TxChangementModele> r;
    for (const QByteArray& brute : texte.split('\n')) {
        const QByteArray ligne = brute.endsWith('\r') ? brute.chopped(1) : brute;
        if (!ligne.startsWith(marque))
            continue;
        // "; Changé dans la version 1.9.2 : Logo ajouté." gives Version "1.9.2" and Quoi "Logo
        // ajouté"; a line without " : " or with nothing before it is skipped.
        const QString suite = QString::fromUtf8(ligne.mid(marque.size()));
        const qsizetype deux = suite.indexOf(QStringLiteral(" : "));
        if (deux <= 0)
            continue;
        QString quoi = Rogner(suite.mid(deux + 3));
        // TexteModeleLivreChange puts its own full stop after this text.
        while (quoi.endsWith(u'.'))
            quoi.chop(1);
        r.push_back({Rogner(suite.left(deux)), quoi});
    }
    // Oldest first, whatever the order of the lines: 1.10.0 after 1.9.2.
    const auto parties = [](const QString& v) {
        // The lists compare number by number: {1, 9, 2} comes before {1, 10, 0}, while the plain
        // strings would sort the other way. A part that is not a number counts as 0.
        QVector<int> n;
        for (const QString& p : v.split(u'.'))
            n << p.toInt();
        return n;
    };
    std::stable_sort(r.begin(), r.end(), [&](const TxChangementModele& a, const TxChangementModele& b) {
        return parties(a.Version) < parties(b.Version);
    });
    return r;
}

QVector<TxModeleLivreChange> ModelesLivresChanges(const QString& dossier)
{
    QVector<TxModeleLivreChange> r;
    if (Rogner(dossier).isEmpty())
        return r;
    const QDir origine(QDir(CheminSurDisque(dossier)).filePath(QStringLiteral("Origine")));
    const QStringList types = origine.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& type : std::as_const(types)) {
        const QString dossierType = origine.filePath(type);
        for (const QString& fichier : FichiersModele(dossierType)) {
            QByteArray copie, variante;
            const QString chemin = QDir(CheminSurDisque(dossier)).filePath(type + u'/' + NomFichier(fichier));
            try {
                copie = LireOctets(fichier);
                if (!QFileInfo(chemin).isFile())
                    continue;
                variante = LireOctets(chemin);
            } catch (const std::exception&) {
                continue; // an unreadable copy or parametrage says nothing
            }
            const QVector<TxChangementModele> livres = ChangementsDuTexte(copie);
            if (livres.isEmpty())
                continue;
            // The text the parametrage last knew: its own when retouched,
            // else the one its newest version kept when it followed.
            const bool suivi = variante == copie;
            QByteArray connu = variante;
            // Equal bytes can mean two things: just installed, or updated by SuivreModeleLivre.
            // The saved versions tell them apart. Without one, connu stays equal to the copy and
            // nothing is reported; with one, the old text shows which releases are new.
            if (suivi) {
                connu = copie;
                for (const TxVersion& v : VersionsModele(chemin)) {
                    if (v.Abandonnee)
                        continue;
                    try {
                        connu = LireOctets(v.Fichier);
                    } catch (const std::exception&) {
                        // An unreadable version: nothing known to have changed.
                    }
                    // Stops at the first version not abandoned even if it could not be read; connu
                    // is then still the copy, so nothing is reported.
                    break;
                }
            }
            QStringList vues;
            for (const TxChangementModele& c : ChangementsDuTexte(connu))
                vues << c.Version;
            TxModeleLivreChange m{CheminAbsolu(chemin), {}, suivi};
            // With releases 1.9.2 and 1.10.0 in the copy and 1.9.2 alone in connu, just 1.10.0 is
            // kept.
            for (const TxChangementModele& c : livres)
                if (!vues.contains(c.Version))
                    m.Changements << c;
            if (!m.Changements.isEmpty())
                r.push_back(m);
        }
    }
    return r;
}

QString MarqueModeleLivreChange(const TxModeleLivreChange& change)
{
    QStringList versions;
    for (const TxChangementModele& c : change.Changements)
        versions << c.Version;
    // One version gives "1.9.2", two give "1.9.2 et 1.10.0", three give "1.9.2, 1.10.0 et 1.11.0".
    // An empty list takes the first branch, so last() is not called on it.
    const QString liste = versions.size() < 2 ? versions.join(QString())
                                              : versions.mid(0, versions.size() - 1).join(QStringLiteral(", ")) + u' '
            + Traduire(QStringLiteral("et")) + u' ' + versions.last();
    return Format(Traduire(QStringLiteral("modèle livré changé en %s")), {liste});
}

QString TexteModeleLivreChange(const TxModeleLivreChange& change)
{
    QStringList t;
    for (const TxChangementModele& c : change.Changements)
        t << Format(Traduire(QStringLiteral("Modèle livré changé dans la version %s : %s.")), {c.Version, c.Quoi});
    t << (change.Suivi ? Traduire(QStringLiteral("Ce paramétrage suit le nouveau texte ; l'ancien est gardé dans ses versions."))
                       : Traduire(QStringLiteral("Ce paramétrage, retouché, garde son texte ; le nouveau modèle livré "
                                                 "est dans le dossier « Origine » des modèles.")));
    return t.join(u' ');
}

void InstallerModelesUsineUneFois(const QString& dossier)
{
    const QString cle = Cle(dossier);
    if (Rogner(dossier).isEmpty() || Installes().contains(cle))
        return;
    // Marked before the work, not after: a folder whose installation gives warnings is not tried
    // again in this run, and a warning handler that leads back here returns at once.
    Installes().insert(cle);
    for (const QString& a : InstallerModelesUsine(dossier, DossierModelesUsine()))
        if (xAvertissementModeles)
            xAvertissementModeles(a);
}

void OublierInstallations() { Installes().clear(); }

bool ParametragesDuType(const QString& typeEdition, TxParametrages& parametrages)
{
    // Cleared first so that a reused object keeps nothing of an earlier type.
    parametrages = {};
    const QString type = Rogner(typeEdition);
    const QString dossier = DossierModelesCourant();
    InstallerModelesUsineUneFois(dossier);
    for (const TxFicheModele& f : xListerModeles(dossier, type, &parametrages.Illisibles)) {
        // The three lists grow together: index i is the same variant in all of them, which
        // FichierTraitementLibre relies on.
        parametrages.Numeros.append(f.Numero);
        parametrages.Fichiers.append(CheminAbsolu(f.Fichier));
        parametrages.Libelles.append(LibelleFiche(f));
    }
    parametrages.Imprimante = Rogner(
        TxConnexion::LireReglage(QStringLiteral("Editions"), QStringLiteral("Imprimante.") + type));
    return !parametrages.Numeros.isEmpty();
}

QString FichierTraitementLibre(int32_t numero)
{
    TxParametrages p;
    if (!ParametragesDuType(QStringLiteral("TRAIT_LIBRE"), p))
        return {};
    const qsizetype i = p.Numeros.indexOf(numero);
    return i < 0 ? QString() : p.Fichiers[i];
}

QString ChoisirModele(const QString& typeEdition, int32_t numero, const QString& dossier)
{
    const QString type = Rogner(typeEdition);
    InstallerModelesUsineUneFois(dossier);
    const QVector<TxFicheModele> fiches = xListerModeles(dossier, type);
    if (fiches.isEmpty())
        throw ExReport(Format(Traduire(QStringLiteral("Aucun modèle du type %s dans %s")), {type, dossier}));
    // A number above 0 that no variant has leads to the first variant, without a look at the last
    // one used. For 0, the "Dernier." setting of the type is read; if it is not a number or names
    // a variant since removed, the first one is taken as well.
    int32_t voulu = numero;
    if (voulu <= 0) {
        bool ok = false;
        voulu = TxConnexion::LireReglage(QStringLiteral("Editions"), QStringLiteral("Dernier.") + type).toInt(&ok);
        if (!ok)
            voulu = 0;
    }
    // A voulu of 0 means no preference, and must not match a variant whose Numero is 0.
    for (const TxFicheModele& f : fiches)
        if (voulu > 0 && f.Numero == voulu)
            return CheminAbsolu(f.Fichier);
    return CheminAbsolu(fiches.first().Fichier);
}

} // namespace zov::report
