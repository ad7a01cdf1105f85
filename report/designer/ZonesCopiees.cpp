// The exchange text of zones and the designer's copy, cut and paste. A
// zone is written by the template writer itself (as in a template whose
// default font is none, so that its font travels with it) and read back by
// the template reader: the two never disagree on a zone.
#include "report/designer/ZonesCopiees.h"

#include "report/designer/GeometrieZones.h"
#include "report/designer/ZonesLiees.h"
#include "report/language/Valeur.h"
#include "report/templates/EcritureModele.h"
#include "report/templates/Modele.h"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace zov::report {

namespace {

// In the order of TxSorteZone: LireDebutLigne turns an index into a sort, and TexteZones looks a
// word up by sort.
const char* const MotsZones[] = {"texte", "champ", "formule", "ligne", "cadre", "image", "codebarre"};

QString Entete() { return QString::fromLatin1(EnteteZonesCopiees); }

bool Blanc(QChar c) { return c == u' ' || c == u'\t'; }

// Only the case of A to Z is ignored.
bool MemeEntete(const QString& ligne)
{
    const QString e = Entete();
    if (ligne.size() != e.size())
        return false;
    for (qsizetype i = 0; i < e.size(); ++i) {
        char16_t a = ligne[i].unicode(), b = e[i].unicode();
        if (a >= u'A' && a <= u'Z')
            a = char16_t(a + 32);
        if (b >= u'A' && b <= u'Z')
            b = char16_t(b + 32);
        if (a != b)
            return false;
    }
    return true;
}

} // namespace

QString TexteZone(const TxZone& zone)
{
    // As a template whose default font is none and which has no script
    // writes it: font and size always, LF line ends.
    return TexteZoneModele(zone, QString(), 0);
}

// Writes the zones in template order, whatever the order of refs. A zone named twice is written
// once, references out of range are ignored, and with nothing left to write the result is empty,
// without even the header.
QString TexteZones(const TxModele* modele, const TxRefsZones& refs)
{
    if (!modele)
        return {};
    std::vector<std::vector<bool>> choisies(modele->Blocs.size());
    for (size_t b = 0; b < choisies.size(); ++b)
        choisies[b].resize(modele->Blocs[b]->Zones.size());
    for (const TxRefZone& r : refs)
        if (r.Bloc >= 0 && size_t(r.Bloc) < choisies.size() && r.Zone >= 0 && size_t(r.Zone) < choisies[size_t(r.Bloc)].size())
            choisies[size_t(r.Bloc)][size_t(r.Zone)] = true;
    const QString entete = Entete() + u'\n';
    QString r = entete;
    std::vector<std::pair<size_t, const TxZone*>> ecrites;
    for (size_t b = 0; b < modele->Blocs.size(); ++b)
        for (size_t z = 0; z < modele->Blocs[b]->Zones.size(); ++z)
            if (choisies[b][z]) {
                const TxZone* zone = modele->Blocs[b]->Zones[z].get();
                // Block numbers start at 1 in the text. LireDebutLigne wants a blank right after
                // the digits, so the text from TexteZone has to begin with one.
                r += QString::number(b + 1) + TexteZone(*zone);
                ecrites.emplace_back(b, zone);
            }
    if (ecrites.empty())
        return {};
    // One reading of the whole text; only when it does not give every zone
    // back is each zone read alone, to name the first that does not.
    if (LireZonesCopiees(r).size() != ecrites.size())
        for (const auto& [b, zone] : ecrites)
            if (LireZonesCopiees(entete + QString::number(b + 1) + TexteZone(*zone)).size() != 1)
                throw ExReport(QStringLiteral("Copier impossible : la zone %1 du bloc « %2 » ne tient pas dans le texte "
                                              "d'échange (un saut de ligne dans son texte, ou une ligne « fin » seule dans "
                                              "sa formule).")
                                   .arg(QString::fromLatin1(MotsZones[zone->Sorte]), modele->Blocs[b]->Nom));
    return r;
}

// Each line keeps its own ending, so that LireZonesCopiees can rebuild a formula character for
// character. "a\r\nb" gives "a" with "\r\n" and "b" with no ending; a final line break adds no
// empty line.
QVector<TxLigneCopiee> DecouperLignes(const QString& texte)
{
    QVector<TxLigneCopiee> r;
    qsizetype debut = 0;
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texte[i];
        if (c != u'\r' && c != u'\n')
            continue;
        TxLigneCopiee l;
        l.Texte = texte.mid(debut, i - debut);
        if (c == u'\r' && i + 1 < n && texte[i + 1] == u'\n') {
            l.Fin = QStringLiteral("\r\n");
            ++i;
        } else {
            l.Fin = QString(c);
        }
        r.append(std::move(l));
        debut = i + 1;
    }
    if (debut < n)
        r.append({texte.mid(debut), QString()});
    return r;
}

// Recognises the start of a zone line: block number, blank, zone word. On failure debut stays at
// its default values.
bool LireDebutLigne(const QString& ligne, TxDebutLigne& debut)
{
    debut = {};
    qsizetype n = 0;
    while (n < ligne.size() && ligne[n] >= u'0' && ligne[n] <= u'9')
        ++n;
    // Eight digits at most keeps the number well inside int32_t.
    if (n == 0 || n > 8 || n == ligne.size() || !Blanc(ligne[n]))
        return false;
    bool ok = false;
    const int32_t bloc = ligne.left(n).toInt(&ok);
    if (!ok || bloc <= 0)
        return false;
    qsizetype i = n;
    while (i < ligne.size() && Blanc(ligne[i]))
        ++i;
    qsizetype j = i;
    while (j < ligne.size() && !Blanc(ligne[j]))
        ++j;
    const QStringView mot = QStringView(ligne).mid(i, j - i);
    for (size_t k = 0; k < std::size(MotsZones); ++k)
        if (MemeTexteSansAccents(mot, QString::fromLatin1(MotsZones[k]))) {
            debut.Bloc = bloc;
            // The rest starts at the blank after the number and includes the zone word, which
            // makes it a zone line the template reader can take.
            debut.Reste = ligne.mid(n);
            debut.Formule = TxSorteZone(k) == szFormule;
            return true;
        }
    return false;
}

// All or nothing: one line that is not understood, an unclosed formula or an exception from the
// reader gives an empty list. PeutColler and Coller both take an empty list to mean there is
// nothing to paste.
TxZonesCopiees LireZonesCopiees(const QString& texte)
{
    TxZonesCopiees r;
    try {
        // A leading byte order mark would otherwise make the header comparison fail.
        const QString t = texte.startsWith(QChar(0xFEFF)) ? texte.mid(1) : texte;
        const QVector<TxLigneCopiee> lignes = DecouperLignes(t);
        qsizetype i = 0;
        while (i < lignes.size() && Rogner(lignes[i].Texte).isEmpty())
            ++i;
        if (i == lignes.size() || !MemeEntete(Rogner(lignes[i].Texte)))
            return r;
        // The zones are wrapped in a made-up template, one block for each, while rangs remembers
        // the real block numbers. Zones from blocks 2 and 5 become blocks Z1 and Z2, with rangs
        // holding 2 and 5.
        QString modele = QStringLiteral("modele\nfin\n");
        QVector<int32_t> rangs;
        for (++i; i < lignes.size(); ++i) {
            if (Rogner(lignes[i].Texte).isEmpty())
                continue;
            TxDebutLigne d;
            if (!LireDebutLigne(lignes[i].Texte, d))
                return r;
            rangs.append(d.Bloc);
            modele += QStringLiteral("bloc Z") + QString::number(rangs.size()) + u'\n' + d.Reste + u'\n';
            if (d.Formule) {
                bool fermee = false;
                // A formula's lines are copied untouched, endings included, up to a line holding
                // only "fin". The shared index i leaves the outer loop to resume after that line.
                for (++i; i < lignes.size(); ++i) {
                    if (MemeTexteSansAccents(Rogner(lignes[i].Texte), u"fin")) {
                        fermee = true;
                        break;
                    }
                    modele += lignes[i].Texte + lignes[i].Fin;
                }
                if (!fermee)
                    return r;
                modele += QStringLiteral("  fin\n");
            }
            modele += QStringLiteral("fin\n");
        }
        if (rangs.isEmpty())
            return r;
        auto m = LireModeleTexte(modele, QStringLiteral("presse-papiers"));
        // Ranks and blocks are paired by position, so the counts must agree and each block must
        // hold exactly one zone; otherwise a zone could receive another's rank.
        if (qsizetype(m->Blocs.size()) != rangs.size())
            return r;
        for (const auto& b : m->Blocs)
            if (b->Zones.size() != 1 || b->Zones[0]->Largeur < 0 || b->Zones[0]->Hauteur < 0)
                return r;
        for (size_t k = 0; k < m->Blocs.size(); ++k)
            r.push_back({rangs[qsizetype(k)], std::move(m->Blocs[k]->Zones[0])});
    } catch (...) {
        // The exception may come after some zones were added, and a partial list must not get out.
        r.clear();
    }
    return r;
}

// ---------------------------------------------------------------- the designer

QString TxConcepteur::Copier() const
{
    ExigerModele();
    // AvecLiees extends the selection to the linked zones, so a chain is copied with all its
    // pieces.
    return TexteZones(FModele.get(), AvecLiees(FSelection));
}

QString TxConcepteur::Couper()
{
    ExigerModifiable();
    // Copies before deleting: when TexteZones throws because a zone cannot be exchanged, the
    // selection is still in place.
    const QString t = Copier();
    if (!t.isEmpty())
        SupprimerSelection();
    return t;
}

bool TxConcepteur::PeutColler(const QString& texte) const
{
    // Answers false where Coller would throw for a locked or absent template. Otherwise it reads
    // the whole text, so its cost grows with the clipboard.
    if (!FModele || FModele->Verrouille)
        return false;
    return !LireZonesCopiees(texte).empty();
}

// Works in stages: choose target blocks, renumber links, move the zones into their blocks, lay the
// chains out again, then select what was pasted. Links come before placing, because a zone's
// vertical clamping depends on whether it is still linked.
void TxConcepteur::Coller(const QString& texte)
{
    ExigerModifiable();
    TxZonesCopiees zones = LireZonesCopiees(texte);
    if (zones.empty())
        return;
    const int32_t blocs = int32_t(FModele->Blocs.size());
    if (blocs == 0)
        throw ExReport(QStringLiteral("Collage impossible : le paramétrage n'a aucun bloc (écrivez d'abord le script)."));
    // Comes after the refusals and before the first change to the template.
    Memoriser();

    std::vector<int32_t> cibles;
    // Ranks past the last block fall on the last one: rank 5 in a template of 3 blocks gives index
    // 2. Ranks are at least 1, as LireDebutLigne ensures.
    for (const TxZoneCopiee& z : zones)
        cibles.push_back(std::min(z.Rang, blocs) - 1);

    // A chain keeps its link only when it still runs over consecutive
    // blocks; it then takes a number no zone of the template uses.
    int32_t m = DernierLien(*FModele);
    std::set<int32_t> pris;
    for (const auto& b : FModele->Blocs)
        for (const auto& z : b->Zones)
            if (z->Lien > 0)
                pris.insert(z->Lien);
    // The counter also passes the links of the pasted zones. A new number equal to an old one not
    // yet handled would mix two chains when the next group is gathered. With 3 in the template and
    // 7 in the text, the first kept chain becomes 8.
    for (const TxZoneCopiee& z : zones)
        m = std::max(m, z.Zone->Lien);
    std::vector<int32_t> vus;
    for (const TxZoneCopiee& z : zones)
        if (z.Zone->Lien > 0 && std::find(vus.begin(), vus.end(), z.Zone->Lien) == vus.end())
            vus.push_back(z.Zone->Lien);
    for (int32_t lien : vus) {
        std::vector<size_t> groupe;
        for (size_t k = 0; k < zones.size(); ++k)
            if (zones[k].Zone->Lien == lien)
                groupe.push_back(k);
        // Each piece must be a frame sitting one block after the previous. Ranks 2, 3, 4 pasted
        // into 3 blocks give indices 1, 2, 2: the last two share a block, so the link is dropped.
        bool garde = groupe.size() > 1;
        for (size_t g = 0; garde && g < groupe.size(); ++g)
            garde = zones[groupe[g]].Zone->Sorte == szCadre && (g == 0 || cibles[groupe[g]] == cibles[groupe[g - 1]] + 1);
        int32_t nouveau = 0;
        if (garde) {
            if (m < std::numeric_limits<int32_t>::max()) {
                // While the counter can still grow, the next number is new both to the template
                // and to the text; at the int32_t limit, the lowest number absent from pris is
                // taken.
                nouveau = ++m;
            } else {
                nouveau = 1;
                while (pris.count(nouveau))
                    ++nouveau;
            }
            pris.insert(nouveau);
        }
        for (size_t k : groupe) {
            TxZone& z = *zones[k].Zone;
            z.Lien = nouveau;
            // A frame cut from its chain becomes an ordinary one, so Ouvert goes back to its
            // default.
            if (!garde && z.Sorte == szCadre)
                z.Ouvert = {};
        }
    }

    const double largeurUtile = FModele->LargeurUtile();
    std::vector<TxZone*> poses;
    std::vector<int32_t> liens;
    for (size_t k = 0; k < zones.size(); ++k) {
        TxZone& z = *zones[k].Zone;
        // These three sorts take the font of the receiving template; the others keep the one that
        // came with them.
        if (z.Sorte == szLigne || z.Sorte == szCadre || z.Sorte == szImage) {
            z.Style.Police = FModele->PoliceParDefaut;
            z.Style.Taille = FModele->TailleParDefaut;
        }
        TxBloc& bloc = *FModele->Blocs[size_t(cibles[k])];
        const TxRectMm r = RectangleDeZone(z);
        // Brings the zone back within the usable width: at X = 180, 30 wide, in 190, it goes to
        // 160, so dx is -20. A zone wider than the room starts at 0.
        const double dx = std::min(std::max(r.X, 0.0), std::max(0.0, largeurUtile - r.Largeur)) - r.X;
        // Linked pieces are not clamped vertically one by one; BornerPlage handles the chain as a
        // whole below.
        const double dy = z.Lien == 0 ? std::min(std::max(r.Y, 0.0), std::max(0.0, bloc.Hauteur - r.Hauteur)) - r.Y : 0;
        DecalerZone(z, dx, dy);
        if (z.Lien > 0 && std::find(liens.begin(), liens.end(), z.Lien) == liens.end())
            liens.push_back(z.Lien);
        // The raw pointer is taken before the block receives ownership; the zone itself does not
        // move in memory, so the pointer still finds it afterwards.
        poses.push_back(zones[k].Zone.get());
        bloc.Zones.push_back(std::move(zones[k].Zone));
    }
    // Only possible once every piece is in its block, since a chain's range is looked up in the
    // template.
    for (int32_t lien : liens) {
        TxPlageLiee p;
        if (PlageDuLien(*FModele, lien, p)) {
            BornerPlage(*FModele, p);
            RepartirPlage(*FModele, p);
        }
    }
    // Laying a chain out again may move its pieces inside their blocks.
    TxRefsZones refs;
    // Looked up by pointer, because indices noted while pasting could be out of date by now.
    for (const TxZone* z : poses)
        if (const TxRefZone r = RefDeZone(*FModele, z); r.Valide())
            refs.append(r);
    Analyser();
    PoserSelection(refs);
    Modifier();
}

} // namespace zov::report
