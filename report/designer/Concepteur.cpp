// The template's life in the designer: guards, loads, saves with versions,
// numbered variants, abandoned work, the lock, the title and parse errors.
#include "report/designer/Concepteur.h"

#include "report/designer/GeometrieZones.h"
#include "report/language/Analyse.h"
#include "report/language/Valeur.h"
#include "report/templates/Catalogue.h"
#include "report/templates/EcritureModele.h"
#include "report/templates/EmpreintesModeles.h"
#include "report/templates/Modele.h"
#include "report/templates/Parametrages.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace zov::report {

// ---------------------------------------------------------------- records

TxRectMm TxRectMm::DeuxCoins(double x1, double y1, double x2, double y2)
{
    // The corners may come in either order: (10, 20) and (4, 25) give X 4, Y 20, width 6 and
    // height 5, so neither size is negative.
    return {std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
}

bool TxRectMm::Contient(double x, double y) const
{
    return X - ToleranceMm <= x && x <= Droite() + ToleranceMm && Y - ToleranceMm <= y && y <= Bas() + ToleranceMm;
}

// A rectangle contains itself, and one that overhangs a side by less than the tolerance still
// counts as inside.
bool TxRectMm::Contient(const TxRectMm& r) const
{
    return r.X >= X - ToleranceMm && r.Droite() <= Droite() + ToleranceMm && r.Y >= Y - ToleranceMm
        && r.Bas() <= Bas() + ToleranceMm;
}

namespace {

// The style comes in by value, so the caller's own stays as it was and calls can be chained. The
// mark in Champs and the value are set together, because a value without its mark would not be
// applied.
template <class F>
TxStylePartiel Avec(TxStylePartiel s, TxChampStyle c, F poser)
{
    s.Champs.Ajouter(c);
    poser(s.Valeurs);
    return s;
}

} // namespace

TxStylePartiel TxStylePartiel::AvecPolice(const QString& nom) const
{
    return Avec(*this, csPolice, [&](TxStyle& v) { v.Police = nom; });
}
TxStylePartiel TxStylePartiel::AvecTaille(double taille) const
{
    return Avec(*this, csTaille, [&](TxStyle& v) { v.Taille = taille; });
}
// AvecGras(false) still marks the field: the receiver then removes bold, whereas a style without
// csGras leaves bold as it is.
TxStylePartiel TxStylePartiel::AvecGras(bool valeur) const
{
    return Avec(*this, csGras, [&](TxStyle& v) { v.Gras = valeur; });
}
TxStylePartiel TxStylePartiel::AvecItalique(bool valeur) const
{
    return Avec(*this, csItalique, [&](TxStyle& v) { v.Italique = valeur; });
}
TxStylePartiel TxStylePartiel::AvecSouligne(bool valeur) const
{
    return Avec(*this, csSouligne, [&](TxStyle& v) { v.Souligne = valeur; });
}
TxStylePartiel TxStylePartiel::AvecEncre(int32_t couleur) const
{
    return Avec(*this, csEncre, [&](TxStyle& v) { v.Encre = couleur; });
}
TxStylePartiel TxStylePartiel::AvecFond(int32_t couleur) const
{
    return Avec(*this, csFond, [&](TxStyle& v) { v.Fond = couleur; });
}
TxStylePartiel TxStylePartiel::AvecAlignement(TxAlignement a) const
{
    return Avec(*this, csAlignement, [&](TxStyle& v) { v.Aligne = a; });
}
TxStylePartiel TxStylePartiel::AvecAlignementVertical(TxAlignementVertical a) const
{
    return Avec(*this, csAlignementVertical, [&](TxStyle& v) { v.AligneV = a; });
}

// ---------------------------------------------------------------- guards

void TxConcepteur::ExigerModele() const
{
    if (!FModele)
        throw ExReport(QStringLiteral("Aucun modèle n'est chargé dans le concepteur"));
}

void TxConcepteur::ExigerModifiable() const
{
    // Must come first, since the next line dereferences FModele.
    ExigerModele();
    if (FModele->Verrouille)
        throw ExReport(QStringLiteral("Le modèle est verrouillé : déverrouillez-le d'abord (cadenas)"));
}

void TxConcepteur::ExigerBloc(int32_t indice) const
{
    ExigerModele();
    if (indice < 0 || indice >= int32_t(FModele->Blocs.size()))
        throw ExReport(QStringLiteral("Aucun bloc au rang %1").arg(indice));
}

// The pointer belongs to the block that holds the zone and dies with the template, so use it at
// once and keep the indexes instead.
TxZone* TxConcepteur::ExigerZone(TxRefZone ref) const
{
    ExigerModele();
    TxZone* z = Zone(ref);
    if (!z)
        throw ExReport(QStringLiteral("Aucune zone aux indices (%1, %2)").arg(ref.Bloc).arg(ref.Zone));
    return z;
}

void TxConcepteur::Signaler() const
{
    if (FOnChange)
        FOnChange();
}

void TxConcepteur::SignalerSelection() const
{
    if (FOnSelection)
        FOnSelection();
}

void TxConcepteur::Modifier()
{
    // Set before the announcement, so that a listener that reads Modifie() already sees true. No
    // undo step is taken here; a caller that wants one takes it itself.
    FModifie = true;
    Signaler();
}

// ---------------------------------------------------------------- look-ups

TxZone* TxConcepteur::Zone(TxRefZone ref) const
{
    // Both indexes are checked before the casts to size_t, which would turn -1 into a huge rank.
    if (!FModele || ref.Bloc < 0 || ref.Bloc >= int32_t(FModele->Blocs.size()))
        return nullptr;
    const auto& zones = FModele->Blocs[size_t(ref.Bloc)]->Zones;
    if (ref.Zone < 0 || ref.Zone >= int32_t(zones.size()))
        return nullptr;
    return zones[size_t(ref.Zone)].get();
}

// When several blocks match the name, the first in template order is returned.
int32_t TxConcepteur::IndiceBloc(const QString& nom) const
{
    if (!FModele)
        return -1;
    for (size_t i = 0; i < FModele->Blocs.size(); ++i)
        if (MemeTexteSansAccents(FModele->Blocs[i]->Nom, nom))
            return int32_t(i);
    return -1;
}

// ---------------------------------------------------------------- parse errors

void TxConcepteur::Analyser(TxModele* ancien)
{
    // First the trees already made are taken out of the templates, then each text gets back a
    // tree, a known fault or a fresh parse. Trees are filed under the text their owner holds now,
    // so code that changes a Script or a Formule must drop its old tree before calling this.
    std::unique_ptr<TxScript> arbreScript;
    QString texteScript;
    std::unordered_map<QString, std::vector<std::unique_ptr<TxScript>>> arbres;
    auto recolter = [&](TxModele& m) {
        // The current template is harvested first, so its script tree wins over that of ancien.
        if (m.ScriptAnalyse && !arbreScript) {
            arbreScript = std::move(m.ScriptAnalyse);
            texteScript = m.Script;
        }
        m.ScriptAnalyse.reset();
        // Each zone owns its tree, so equal formulas pile up several trees under one text. With
        // two trees for a text used by three zones, two zones take one each and the third is
        // parsed.
        for (const auto& b : m.Blocs)
            for (const auto& z : b->Zones)
                if (z->FormuleAnalysee)
                    arbres[z->Formule].push_back(std::move(z->FormuleAnalysee));
    };
    recolter(*FModele);
    if (ancien && ancien != FModele.get())
        recolter(*ancien);

    // The faults of the last run move into locals and the members start empty. Entries are copied
    // back for texts met again, so faults of texts that have gone do not pile up.
    const QHash<QString, TxFaute> fautesScript = std::exchange(FFautesScript, {});
    const QHash<QString, TxFaute> fautesFormule = std::exchange(FFautesFormule, {});
    FErreurs.clear();
    TxAnalyseur analyseur;
    // What a text gives: its tree already made, its known fault, or a parse.
    auto analyser = [&](const QString& texte, bool formule, std::unique_ptr<TxScript>* dejaFait,
                        const QHash<QString, TxFaute>& connues, QHash<QString, TxFaute>& fautes,
                        std::unique_ptr<TxScript>& arbre) -> const TxFaute* {
        if (dejaFait && *dejaFait) {
            arbre = std::move(*dejaFait);
            return nullptr;
        }
        // A text known to fail is not parsed again. The pointer returned leads into the hash and
        // holds until its next insertion, so callers copy the fault at once.
        if (const auto it = connues.constFind(texte); it != connues.cend())
            return &*fautes.insert(texte, *it);
        try {
            arbre = analyseur.Analyser(texte, formule);
            return nullptr;
        } catch (const ExReport& e) {
            // The tree stays null for a faulty text, and the fault becomes a result, so one bad
            // formula does not stop the others from being analysed.
            return &*fautes.insert(texte, {e.Ligne(), e.Message()});
        }
    };
    // A harvested script tree serves only if it was made from exactly the present script;
    // otherwise the script is parsed again.
    std::unique_ptr<TxScript>* scriptFait = arbreScript && texteScript == FModele->Script ? &arbreScript : nullptr;
    // The script goes before the zones, so its error heads the list and is the one Erreur()
    // returns.
    if (const TxFaute* f = analyser(FModele->Script, false, scriptFait, fautesScript, FFautesScript,
                                    FModele->ScriptAnalyse))
        FErreurs.append({QString(), -1, f->Ligne, f->Message});
    for (const auto& b : FModele->Blocs) {
        for (size_t i = 0; i < b->Zones.size(); ++i) {
            TxZone& z = *b->Zones[i];
            if (z.Sorte != szFormule)
                continue;
            std::unique_ptr<TxScript>* fait = nullptr;
            if (auto it = arbres.find(z.Formule); it != arbres.end() && !it->second.empty()) {
                fait = &it->second.back();
                if (const TxFaute* f = analyser(z.Formule, true, fait, fautesFormule, FFautesFormule, z.FormuleAnalysee))
                    FErreurs.append({b->Nom, int32_t(i), f->Ligne, f->Message});
                // Popped after the call, because fait points at this last element; by then the
                // tree has moved into the zone and an empty pointer is removed.
                it->second.pop_back();
                continue;
            }
            if (const TxFaute* f = analyser(z.Formule, true, nullptr, fautesFormule, FFautesFormule, z.FormuleAnalysee))
                FErreurs.append({b->Nom, int32_t(i), f->Ligne, f->Message});
        }
    }
}

// ---------------------------------------------------------------- life

void TxConcepteur::Remplacer(std::unique_ptr<TxModele> modele)
{
    // Undo steps, selection and merge key all refer to the template being dropped, so they go with
    // it. Analyser comes last, as it works on the new FModele. Nothing is announced here: callers
    // finish their own fields, then call Signaler.
    FModele = std::move(modele);
    FAnnulations.clear();
    FRetablissements.clear();
    FModifie = false;
    FSelection.clear();
    FFusion.clear();
    Analyser();
}

void TxConcepteur::Nouveau(const QString& typeEdition, const QString& libelleType, const QString& dossierModeles)
{
    auto m = std::make_unique<TxModele>();
    m->TypeEdition = typeEdition;
    m->Numero = 0;
    // Without a file name, Enregistrer refuses until EnregistrerSous has given one.
    FFichier.clear();
    FDossierModeles = dossierModeles;
    FLibelleTypeEdition = libelleType;
    FZonesHorsBloc = 0;
    FDetailHorsBloc.clear();
    Remplacer(std::move(m));
    Signaler();
}

void TxConcepteur::Charger(const QString& fichier, const QString& dossierModeles)
{
    // Read before any member changes: if the reading throws, the current template, its file name
    // and its undo steps remain.
    auto m = LireModele(fichier);
    FFichier = CheminAbsolu(fichier);
    FDossierModeles = dossierModeles;
    Remplacer(std::move(m));
    ReleverZonesHorsBloc();
    Signaler();
}

void TxConcepteur::ChargerTexte(const QString& texte, const QString& nom)
{
    auto m = LireModeleTexte(texte, nom);
    // A template loaded from text has neither file nor folder, so EnregistrerSous then needs a
    // folder from its caller.
    FFichier.clear();
    FDossierModeles.clear();
    Remplacer(std::move(m));
    ReleverZonesHorsBloc();
    Signaler();
}

QString TxConcepteur::Texte() const
{
    ExigerModele();
    return TexteModele(*FModele);
}

// ---------------------------------------------------------------- saving

void TxConcepteur::VersionnerSiDifferent(const QString& fichier, const QByteArray& octets) const
{
    // Call this before writing, since it is the content still on disk that becomes a version. A
    // missing file has nothing to keep, and identical bytes make no version, so repeated saves do
    // not use up the FPlafondVersions limit.
    if (!QFileInfo::exists(fichier))
        return;
    if (LireOctets(fichier) == octets)
        return;
    VersionnerFichier(fichier, FPlafondVersions);
}

void TxConcepteur::Enregistrer()
{
    // The lock is not tested: locking marks the template modified, and that change has to be
    // savable too.
    ExigerModele();
    if (FFichier.isEmpty())
        throw ExReport(QStringLiteral("Le modèle n'a pas de nom : Enregistrer sous"));
    if (EstDansOrigine(FFichier, FDossierModeles))
        throw ExReport(QStringLiteral("Le paramétrage d'origine ne se modifie pas : enregistrez-le sous un autre nom."));
    VersionnerSiDifferent(FFichier, TexteModele(*FModele).toUtf8());
    EcrireModele(*FModele, FFichier);
    // Reached only if the write did not throw; after a failure the template still counts as
    // modified.
    FModifie = false;
    Signaler();
}

QString TxConcepteur::EnregistrerSous(const QString& dossier, const QString& libelle)
{
    ExigerModele();
    // A blank folder falls back on the one the template was loaded from or last saved in.
    QString d = Rogner(dossier).isEmpty() ? FDossierModeles : dossier;
    if (Rogner(d).isEmpty())
        throw ExReport(QStringLiteral("Enregistrer sous : le dossier des modèles manque"));
    if (Rogner(FModele->TypeEdition).isEmpty())
        throw ExReport(QStringLiteral("Enregistrer sous : le modèle n'a pas de type d'édition"));
    const QString l = Rogner(libelle);
    if (l.isEmpty())
        throw ExReport(QStringLiteral("Enregistrer sous : le libellé manque"));
    const int32_t numero = NumeroLibre(d, FModele->TypeEdition);
    const QString fichier = FichierParametrage(d, FModele->TypeEdition, numero, l);
    // Tested before the folder is created, so a refusal leaves nothing on disk.
    if (EstDansOrigine(fichier, d))
        throw ExReport(QStringLiteral("Le paramétrage d'origine ne se modifie pas : enregistrez-le sous un autre nom."));
    CreerDossier(DossierDe(fichier));
    MettreDeCoteVersions(fichier);
    // A failed write puts the identity back: the header must keep naming
    // the file the template still belongs to.
    const int32_t ancienNumero = FModele->Numero;
    const QString ancienLibelle = FModele->Libelle;
    // Number and label are set before the text is built, so that the file written carries its new
    // identity.
    FModele->Numero = numero;
    FModele->Libelle = l;
    try {
        VersionnerSiDifferent(fichier, TexteModele(*FModele).toUtf8());
        EcrireModele(*FModele, fichier);
    } catch (...) {
        FModele->Numero = ancienNumero;
        FModele->Libelle = ancienLibelle;
        throw;
    }
    // The members change once the write has succeeded. They hold absolute paths, which a later
    // change of working directory does not affect, while the caller gets the path as it was built.
    FFichier = CheminAbsolu(fichier);
    FDossierModeles = CheminAbsolu(d);
    FModifie = false;
    Signaler();
    return fichier;
}

QString TxConcepteur::FichierOrigine() const
{
    return FFichier.isEmpty() ? QString() : CheminOrigine(FFichier, FDossierModeles);
}

QString TxConcepteur::ScriptOrigine() const
{
    ExigerModele();
    if (FFichier.isEmpty())
        throw ExReport(QStringLiteral("Origine : le modèle n'a pas encore de fichier"));
    const QString origine = FichierOrigine();
    if (!Existe(origine))
        throw ExReport(QStringLiteral("Aucun modèle d'origine : %1").arg(origine));
    // Shown as the shipped script: a copy changed outside the program is not.
    const QByteArray octets = LireOctetsModele(origine);
    // The file is read once and the same bytes go to the check and to the reader, so what is shown
    // is what was checked.
    ExigerModeleUtilisable(origine, &octets);
    return LireModeleOctets(octets, origine)->Script;
}

QVector<TxVersion> TxConcepteur::Versions() const
{
    return FFichier.isEmpty() ? QVector<TxVersion>() : VersionsModele(FFichier);
}

void TxConcepteur::RestaurerVersion(const QString& version)
{
    ExigerModifiable();
    if (FFichier.isEmpty())
        throw ExReport(QStringLiteral("Revenir à une version : le paramétrage n'a pas encore de fichier"));
    // Taken now because Remplacer drops the current template below; empty text means there was no
    // unsaved work.
    const QString nonEnregistre = FModifie ? TexteModele(*FModele) : QString();
    RevenirAVersion(FFichier, version, FPlafondVersions, nonEnregistre);
    // LireModele runs before Remplacer, so a failed read leaves the current template in memory.
    Remplacer(LireModele(FFichier));
    Signaler();
}

// ---------------------------------------------------------------- abandoned work

QString TxConcepteur::FichierAbandon(const QString& dossierModeles) const
{
    if (!FModele)
        return {};
    // A template with its own file keeps abandoned work beside it. One from the origin folder, or
    // without a file, goes under the unnamed file of its type; without a folder or a type the
    // result is empty.
    if (!FFichier.isEmpty() && !EstDansOrigine(FFichier, FDossierModeles))
        return FFichier;
    const QString d = Rogner(dossierModeles).isEmpty() ? FDossierModeles : dossierModeles;
    if (Rogner(d).isEmpty() || Rogner(FModele->TypeEdition).isEmpty())
        return {};
    return FichierSansNom(d, FModele->TypeEdition);
}

QString TxConcepteur::GarderAbandon(const QString& dossierModeles)
{
    if (!FModele || !FModifie)
        return {};
    const QString fichier = FichierAbandon(dossierModeles);
    if (fichier.isEmpty())
        return {};
    const QByteArray octets = TexteModele(*FModele).toUtf8();
    // The modified flag can be set though the text is back to that of the file, for instance after
    // a lock and an unlock; nothing needs keeping then.
    if (fichier == FFichier && QFileInfo::exists(fichier) && LireOctets(fichier) == octets)
        return {};
    return EcrireVersionAbandon(fichier, octets, 0);
}

// ---------------------------------------------------------------- lock and title

void TxConcepteur::Verrouiller()
{
    ExigerModele();
    // Locking twice must not mark the template modified again.
    if (FModele->Verrouille)
        return;
    FModele->Verrouille = true;
    Modifier();
}

bool TxConcepteur::Deverrouiller()
{
    ExigerModele();
    if (!FModele->Verrouille)
        return true;
    // With no callback set the answer is no, and the template stays locked. An unlocked template
    // returned true above without any question.
    if (!FRappelDeverrouillage || !FRappelDeverrouillage())
        return false;
    FModele->Verrouille = false;
    Modifier();
    return true;
}

QString TxConcepteur::Titre() const
{
    ExigerModele();
    const QString type = FLibelleTypeEdition.isEmpty() ? FModele->TypeEdition : FLibelleTypeEdition;
    // The label shows only once there is a file: type "A" without type label or file gives
    // "Paramétrage A : <Sans Nom>".
    const QString nom = !FFichier.isEmpty() && !FModele->Libelle.isEmpty() ? FModele->Libelle
                                                                           : QStringLiteral("<Sans Nom>");
    // Both texts are passed in one arg call, so a "%2" inside the type is not taken for a
    // placeholder.
    return QStringLiteral("Paramétrage %1 : %2").arg(type, nom);
}

} // namespace zov::report
