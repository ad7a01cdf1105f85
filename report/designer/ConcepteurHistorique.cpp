// Undo and redo as whole template texts, the selection kept valid, and the
// two changes that come from the script editor: a new script, which decides
// the blocks and their order, and a zone's formula.
#include "report/designer/CalculBlocs.h"
#include "report/designer/Concepteur.h"
#include "report/designer/ZonesLiees.h"
#include "report/language/Analyse.h"
#include "report/language/Valeur.h"
#include "report/templates/EcritureModele.h"
#include "report/templates/Modele.h"

#include <QFileInfo>

namespace zov::report {

// ---------------------------------------------------------------- script texts

namespace {

QStringList Lignes(const QString& texte)
{
    QString t = texte;
    // CRLF pairs go first: were lone CRs replaced before them, "a\r\nb" would become "a\n\nb" and
    // gain an empty line. An empty text still gives one empty line, not an empty list.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t.split(u'\n');
}

} // namespace

QString AdapterFinsDeLigne(const QString& texte, const QString& reference)
{
    // One CRLF anywhere in the reference is enough to pick CRLF for the whole result. A reference
    // without line breaks, the empty one included, gives LF.
    const QString fin = reference.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    return Lignes(texte).join(fin);
}

QString TexteNormalise(const QString& texte)
{
    QStringList lignes = Lignes(texte);
    for (QString& l : lignes) {
        qsizetype n = l.size();
        // Anything up to 0x20 at the end of a line goes, so tabs and control characters as well as
        // spaces. Indentation at the start of a line is kept and still counts in a comparison.
        while (n > 0 && l.at(n - 1).unicode() <= 0x20)
            --n;
        l.truncate(n);
    }
    QString r = lignes.join(u'\n');
    // Empty lines at the end go too: "a  \r\nb\r\n\r\n" comes out as "a\nb". Empty lines between
    // others stay.
    while (r.endsWith(u'\n'))
        r.chop(1);
    return r;
}

bool MemeScript(const QString& a, const QString& b) { return TexteNormalise(a) == TexteNormalise(b); }

// ---------------------------------------------------------------- history

TxCliche TxConcepteur::Cliche() const { return {TexteModele(*FModele), FSelection}; }

// To be called before the template is touched, since the snapshot it stacks is the state that undo
// returns to.
void TxConcepteur::Memoriser() { Empiler(Cliche()); }

void TxConcepteur::Empiler(TxCliche cliche)
{
    FFusion.clear();
    FAnnulations.push_back({std::move(cliche), nullptr});
    // Past the limit the oldest steps are dropped from the front, so the latest MaxAnnulations
    // remain.
    if (FAnnulations.size() > size_t(MaxAnnulations))
        FAnnulations.erase(FAnnulations.begin(), FAnnulations.end() - MaxAnnulations);
    // A new change starts another branch: the steps undone before it no longer follow from the
    // current template.
    FRetablissements.clear();
}

// Builds a separate template and leaves FModele as it is, so a text that fails to read costs
// nothing. The caller owns the result.
std::unique_ptr<TxModele> TxConcepteur::LireCliche(const QString& texte) const
{
    auto m = LireModeleTexte(texte, QFileInfo(FFichier).fileName());
    // Neither the lock nor the raw header lines are part of a step.
    m->EnTete = FModele->EnTete;
    m->Verrouille = FModele->Verrouille;
    return m;
}

void TxConcepteur::RestaurerTexte(const QString& texte)
{
    auto m = LireCliche(texte);
    std::swap(FModele, m);
    // After the swap m holds the former template, which Analyser receives and which is freed only
    // on return.
    Analyser(m.get());
}

// Moves one step between the two stacks: the top of depuis becomes the current template and the
// state being left goes on top of vers. An empty depuis raises the message given in rien.
void TxConcepteur::Revenir(std::vector<TxPas>& depuis, std::vector<TxPas>& vers, const QString& rien)
{
    ExigerModifiable();
    if (depuis.empty())
        throw ExReport(rien);
    // Read first: a snapshot that does not read moves nothing.
    TxPas& pas = depuis.back();
    std::unique_ptr<TxModele> m;
    // A step that holds its template has an empty text, so the object itself must be used. Its
    // header and lock are brought up to date here, as LireCliche does for a step read from text.
    if (pas.Modele) {
        m = std::move(pas.Modele);
        m->EnTete = FModele->EnTete;
        m->Verrouille = FModele->Verrouille;
    } else {
        m = LireCliche(pas.Cliche.Texte);
    }
    // Copied, not referenced: pas lies inside depuis and dies with the pop_back that follows.
    const TxRefsZones selection = pas.Cliche.Selection;
    depuis.pop_back();
    // Undo hands the template being left to the redo stack as an object, which spares writing it
    // out now and reading it back on redo.
    if (&vers == &FRetablissements) {
        // Only the latest redo step keeps its template: memory stays that of texts.
        if (!vers.empty() && vers.back().Modele) {
            vers.back().Cliche.Texte = TexteModele(*vers.back().Modele);
            vers.back().Modele.reset();
        }
        vers.push_back({{QString(), FSelection}, nullptr});
        std::swap(FModele, m);
        Analyser(m.get());
        vers.back().Modele = std::move(m);
    } else {
        // The snapshot must be taken before the swap, while FModele and FSelection still describe
        // the state being left.
        vers.push_back({Cliche(), nullptr});
        std::swap(FModele, m);
        Analyser(m.get());
    }
    FFusion.clear();
    // Set after the swap so that the references are checked against the restored template.
    PoserSelection(selection);
    FModifie = true;
    Signaler();
}

void TxConcepteur::Annuler()
{
    Revenir(FAnnulations, FRetablissements, QStringLiteral("Impossible d'annuler : rien à annuler"));
}

void TxConcepteur::Retablir()
{
    Revenir(FRetablissements, FAnnulations, QStringLiteral("Impossible de rétablir : rien à rétablir"));
}

// ---------------------------------------------------------------- selection upkeep

TxRefsZones TxConcepteur::SelectionValide(const TxRefsZones& refs) const
{
    // Keeps the order of the references, and drops duplicates and those whose zone does not exist.
    TxRefsZones r;
    for (const TxRefZone& ref : refs)
        if (Zone(ref) && !r.contains(ref))
            r.append(ref);
    return r;
}

TxRefsZones TxConcepteur::AvecLiees(const TxRefsZones& refs) const
{
    TxRefsZones r = refs;
    QVector<int32_t> liens;
    for (const TxRefZone& ref : refs)
        if (const TxZone* z = Zone(ref); z && z->Lien > 0)
            liens.append(z->Lien);
    // A second pass over the whole template, because pieces that share a link number may lie in
    // different blocks. Pieces already in refs are added again here, and SelectionValide removes
    // the duplicates.
    if (!liens.isEmpty())
        for (size_t b = 0; b < FModele->Blocs.size(); ++b) {
            const auto& zones = FModele->Blocs[b]->Zones;
            for (size_t i = 0; i < zones.size(); ++i)
                if (zones[i]->Lien > 0 && liens.contains(zones[i]->Lien))
                    r.append({int32_t(b), int32_t(i)});
        }
    return SelectionValide(r);
}

QString TxConcepteur::CleSelection(const TxRefsZones& refs)
{
    // The order counts: zones 2 of block 0 and 0 of block 1 give "0:2;1:0;", and the reverse order
    // gives another key.
    QString k;
    for (const TxRefZone& r : refs)
        k += QString::number(r.Bloc) + u':' + QString::number(r.Zone) + u';';
    return k;
}

void TxConcepteur::PoserSelection(const TxRefsZones& refs)
{
    const TxRefsZones valide = SelectionValide(refs);
    // An unchanged selection leaves FFusion alone and sends no signal.
    if (CleSelection(valide) == CleSelection(FSelection))
        return;
    FSelection = valide;
    FFusion.clear();
    SignalerSelection();
}

void TxConcepteur::Selectionner(TxRefZone ref, bool ajouter)
{
    ExigerModele();
    if (!ajouter) {
        PoserSelection(Zone(ref) ? TxRefsZones{ref} : TxRefsZones{});
        return;
    }
    if (!Zone(ref))
        return;
    TxRefsZones r = FSelection;
    // Toggles: removeAll returns how many it took out, so zero means the zone was not selected and
    // has to be added.
    if (!r.removeAll(ref))
        r.append(ref);
    PoserSelection(r);
}

void TxConcepteur::DefinirSelection(const TxRefsZones& refs)
{
    ExigerModele();
    PoserSelection(refs);
}

void TxConcepteur::ViderSelection() { PoserSelection({}); }

void TxConcepteur::SelectionnerTout(int32_t bloc)
{
    ExigerBloc(bloc);
    TxRefsZones r;
    for (size_t i = 0; i < FModele->Blocs[size_t(bloc)]->Zones.size(); ++i)
        r.append({bloc, int32_t(i)});
    PoserSelection(r);
}

bool TxConcepteur::EstSelectionnee(TxRefZone ref) const { return FSelection.contains(ref); }

// ---------------------------------------------------------------- script

void TxConcepteur::DefinirScript(const QString& texte, bool garderOrphelins)
{
    ExigerModifiable();
    const auto script = AnalyserScript(texte);
    AppliquerScript(*script, texte, garderOrphelins);
}

void TxConcepteur::RestaurerOrigine(bool garderOrphelins) { DefinirScript(ScriptOrigine(), garderOrphelins); }

// Rebuilds the block list in the order the script gives, reusing existing blocks by name so that
// their zones survive. Blocks the script no longer names are freed, or put at the end when
// garderOrphelins is set.
void TxConcepteur::AppliquerScript(const TxScript& script, const QString& texte, bool garderOrphelins)
{
    TxCliche avant = Cliche();
    // The selection is held by block address, as block numbers are about to change while the
    // blocks themselves only move between vectors.
    QVector<QPair<const TxBloc*, int32_t>> retenus;
    for (const TxRefZone& r : SelectionValide(FSelection))
        retenus.append({FModele->Blocs[size_t(r.Bloc)].get(), r.Zone});

    // A text that differs only in line ends or trailing blanks keeps the stored script, so that it
    // does not count as a change.
    const QString nouveau = MemeScript(texte, FModele->Script) ? FModele->Script
                                                               : AdapterFinsDeLigne(texte, FModele->Script);

    auto anciens = std::move(FModele->Blocs);
    std::vector<std::unique_ptr<TxBloc>> blocs;
    for (const QString& nom : CalculerBlocs(&script)) {
        // A block already taken leaves a null pointer behind, hence the test on b; each old block
        // can serve one name only.
        auto it = std::find_if(anciens.begin(), anciens.end(),
                               [&](const auto& b) { return b && MemeTexteSansAccents(b->Nom, nom); });
        if (it != anciens.end()) {
            blocs.push_back(std::move(*it));
        } else {
            auto b = std::make_unique<TxBloc>();
            b->Nom = nom;
            b->Hauteur = 5;
            blocs.push_back(std::move(b));
        }
    }
    if (garderOrphelins)
        for (auto& b : anciens)
            if (b)
                blocs.push_back(std::move(b));
    FModele->Blocs = std::move(blocs);
    anciens.clear();
    FModele->Script = nouveau;

    TxRefsZones selection;
    // Addresses are compared but not followed, because a retained block may have been freed by
    // now. Its zones then drop out of the selection.
    for (const auto& [bloc, zone] : retenus)
        for (size_t i = 0; i < FModele->Blocs.size(); ++i)
            if (FModele->Blocs[i].get() == bloc) {
                selection.append({int32_t(i), zone});
                break;
            }
    const bool changee = selection.size() != FSelection.size();
    FSelection = selection;
    ReparerLiens(*FModele);
    // Repairing may free pieces: no reference may outlive its zone.
    FSelection = SelectionValide(FSelection);
    if (changee || FSelection.size() != selection.size())
        SignalerSelection();
    Analyser();
    // Compared as whole texts: a script that changes nothing in the template adds no undo step and
    // keeps the redo steps.
    if (TexteModele(*FModele) != avant.Texte) {
        Empiler(std::move(avant));
        FModifie = true;
    }
    Signaler();
}

// Answers, without changing anything, which blocks the script would no longer name, so that a
// caller can ask before applying it.
QStringList TxConcepteur::BlocsADisparaitre(const QString& texte) const
{
    ExigerModele();
    const auto script = AnalyserScript(texte);
    const QStringList noms = CalculerBlocs(script.get());
    QStringList r;
    for (const auto& b : FModele->Blocs)
        if (std::none_of(noms.begin(), noms.end(), [&](const QString& n) { return MemeTexteSansAccents(n, b->Nom); }))
            r.append(b->Nom);
    return r;
}

// ---------------------------------------------------------------- formulas

TxRefZone TxConcepteur::PremiereFormule(const QString& bloc) const
{
    const int32_t b = IndiceBloc(bloc);
    if (b < 0)
        return {};
    const auto& zones = FModele->Blocs[size_t(b)]->Zones;
    for (size_t i = 0; i < zones.size(); ++i)
        if (zones[i]->Sorte == szFormule)
            return {b, int32_t(i)};
    return {};
}

void TxConcepteur::DefinirFormule(TxRefZone ref, const QString& texte)
{
    ExigerModifiable();
    TxZone* z = ExigerZone(ref);
    if (z->Sorte != szChamp && z->Sorte != szFormule)
        throw ExReport(QStringLiteral("Seule une zone de données ou une formule reçoit une formule de calcul"));
    // The result is not kept: the call comes before Memoriser so that a text refused by an
    // exception leaves neither an undo step nor a half-changed zone.
    AnalyserFormule(texte);
    Memoriser();
    // A data zone turns into a formula and loses its field reference, while a zone that is already
    // a formula only gets the new text.
    if (z->Sorte == szChamp) {
        z->Sorte = szFormule;
        z->Prefixe.clear();
        z->Champ.clear();
        z->Crochets = false;
    }
    z->Formule = texte;
    Analyser();
    Modifier();
}

} // namespace zov::report
