/*
 * Gives a composition a French title chosen by its style and seed, with no random state, so the
 * same pair yields the same title. Each style has its own lists of nouns, adjectives and
 * complements, and their combinations are numbered: first all the two-part titles, then all the
 * three-part ones. A seed becomes such a number, is scattered within its group and is then split
 * by division into list positions. The counting functions and the splitting must agree on the
 * layout, or positions would run past the lists.
 */
#include "titles.h"

#include <numeric>
#include <string_view>
#include <vector>

namespace audiogen {
namespace {

// The noun leads each title and decides the form of the adjective after it. The view points at a
// string literal, so copying a Noun never copies text.
struct Noun {
  std::string_view word;
  // Grammatical gender is the only agreement handled, so nouns in the lists need to be singular; a
  // plural one would get a singular adjective.
  bool feminine;
};

// Both forms are written out because French feminines do not follow one rule: "Doré" only gains an
// e, but "Fou" becomes "Folle" and "Discret" becomes "Discrète". An adjective with a single form,
// such as "Tranquille", is entered twice so that agree() needs no special case.
struct Adjective {
  std::string_view masculine;
  std::string_view feminine;
};

// The vocabulary of one style. The lists may differ in length, since the counts and divisions use
// their actual sizes, but a style without nouns would have no titles at all and leave
// composition_title() dividing by zero. Adding or removing a word changes the counts, and with
// them the title that existing seeds give in that style.
struct Words {
  std::vector<Noun> nouns;
  std::vector<Adjective> adjectives;
  // Complements follow nouns of either gender unchanged and bring their own preposition or
  // article, as in "du Matin", because only a space is put before them.
  std::vector<std::string_view> complements;
};

// Short names for Noun::feminine, which keep the tables below readable.
constexpr bool F = true;
constexpr bool M = false;

// A complement never repeats its noun ("Bal du Bal"): the lists are written so that none can.
const Words& words(Style style) {
  // One entry per style, in the numeric order of Style, because the enum value is the index. The
  // comments between the entries are the only labels, so a style inserted in the middle of the
  // enum needs its entry at the same place here; otherwise every later style would take its
  // neighbour's words. The tables are built once, on the first call, and the references returned
  // stay valid until the program ends.
  static const std::vector<Words> kWords{
      // Jazz café
      {{{"Café", M},      {"Swing", M},   {"Blues", M},       {"Trio", M},      {"Comptoir", M},
        {"Piano", M},     {"Tempo", M},   {"Rendez-vous", M}, {"Croissant", M}, {"Boulevard", M},
        {"Valse", F},     {"Ballade", F}, {"Terrasse", F},    {"Note", F},      {"Tasse", F},
        {"Promenade", F}, {"Mélodie", F}, {"Flânerie", F},    {"Rue", F},       {"Soirée", F}},
       {{"Noir", "Noire"},          {"Tranquille", "Tranquille"},
        {"Léger", "Légère"},        {"Doré", "Dorée"},
        {"Velouté", "Veloutée"},    {"Matinal", "Matinale"},
        {"Feutré", "Feutrée"},      {"Bleu", "Bleue"},
        {"Tiède", "Tiède"},         {"Gourmand", "Gourmande"},
        {"Parisien", "Parisienne"}, {"Nonchalant", "Nonchalante"},
        {"Discret", "Discrète"},    {"Ancien", "Ancienne"},
        {"Swingué", "Swinguée"},    {"Élégant", "Élégante"},
        {"Joyeux", "Joyeuse"},      {"Paisible", "Paisible"},
        {"Rêveur", "Rêveuse"},      {"Espiègle", "Espiègle"}},
       {"du Matin",      "de Montmartre",  "à Saint-Germain",       "du Dimanche",
        "au Zinc",       "sous la Pluie",  "de la Butte",           "du Quartier Latin",
        "à Pigalle",     "de la Bastille", "du Canal Saint-Martin", "de Minuit",
        "du Vieux Port", "du Faubourg",    "de l'Après-midi",       "au Petit Jour",
        "du Marais",     "en Sourdine",    "à Deux Temps",          "de Belleville"}},
      // Dinner lounge
      {{{"Dîner", M},    {"Velours", M}, {"Reflet", M},    {"Murmure", M},    {"Salon", M},
        {"Cristal", M},  {"Secret", M},  {"Soir", M},      {"Chandelier", M}, {"Verre", M},
        {"Bougie", F},   {"Soie", F},    {"Lueur", F},     {"Confidence", F}, {"Table", F},
        {"Promesse", F}, {"Ombre", F},   {"Rencontre", F}, {"Nuit", F},       {"Flamme", F}},
       {{"Tamisé", "Tamisée"},       {"Intime", "Intime"},
        {"Pourpre", "Pourpre"},      {"Ambré", "Ambrée"},
        {"Feutré", "Feutrée"},       {"Doux", "Douce"},
        {"Précieux", "Précieuse"},   {"Lent", "Lente"},
        {"Suave", "Suave"},          {"Délicat", "Délicate"},
        {"Enchanté", "Enchantée"},   {"Nocturne", "Nocturne"},
        {"Discret", "Discrète"},     {"Langoureux", "Langoureuse"},
        {"Soyeux", "Soyeuse"},       {"Rouge", "Rouge"},
        {"Caressant", "Caressante"}, {"Lointain", "Lointaine"},
        {"Doré", "Dorée"},           {"Ardent", "Ardente"}},
       {"aux Chandelles",    "de Décembre",       "à Deux",         "de Minuit",         "sur la Seine",
        "au Bar de l'Hôtel", "des Amants",        "à Voix Basse",   "à la Belle Étoile", "sous les Lustres",
        "d'Automne",         "au Clair de Lune",  "en Tête-à-Tête", "de la Rive Gauche", "des Quais",
        "à l'Heure Bleue",   "du Jardin d'Hiver", "en Terrasse",    "de Septembre",      "à Huis Clos"}},
      // Bossa nova
      {{{"Soleil", M}, {"Sable", M},      {"Rivage", M},  {"Horizon", M}, {"Voilier", M},
        {"Zéphyr", M}, {"Coquillage", M}, {"Matin", M},   {"Hamac", M},   {"Palmier", M},
        {"Plage", F},  {"Brise", F},      {"Vague", F},   {"Baie", F},    {"Île", F},
        {"Samba", F},  {"Lagune", F},     {"Caresse", F}, {"Saudade", F}, {"Escale", F}},
       {{"Doré", "Dorée"},
        {"Salé", "Salée"},
        {"Tropical", "Tropicale"},
        {"Ensoleillé", "Ensoleillée"},
        {"Lointain", "Lointaine"},
        {"Chaud", "Chaude"},
        {"Tendre", "Tendre"},
        {"Turquoise", "Turquoise"},
        {"Paresseux", "Paresseuse"},
        {"Léger", "Légère"},
        {"Nonchalant", "Nonchalante"},
        {"Clair", "Claire"},
        {"Marin", "Marine"},
        {"Bercé", "Bercée"},
        {"Vermeil", "Vermeille"},
        {"Tiède", "Tiède"},
        {"Joyeux", "Joyeuse"},
        {"Rêveur", "Rêveuse"},
        {"Insouciant", "Insouciante"},
        {"Ondoyant", "Ondoyante"}},
       {"de Rio",           "d'Ipanema",          "de Copacabana", "du Sud",
        "au Bord de l'Eau", "sous les Cocotiers", "de Bahia",      "à Marée Haute",
        "du Large",         "au Couchant",        "de l'Été",      "à Salvador",
        "des Tropiques",    "de Janvier",         "sur la Jetée",  "au Fil de l'Eau",
        "de Leblon",        "du Bout du Monde",   "à l'Ombre",     "en Bord de Mer"}},
      // Ambient and spa
      {{{"Pavillon", M},   {"Souffle", M},  {"Silence", M},  {"Bambou", M},    {"Lotus", M},
        {"Nuage", M},      {"Galet", M},    {"Ruisseau", M}, {"Équilibre", M}, {"Temple", M},
        {"Source", F},     {"Rosée", F},    {"Brume", F},    {"Pluie", F},     {"Lumière", F},
        {"Méditation", F}, {"Sérénité", F}, {"Onde", F},     {"Plume", F},     {"Harmonie", F}},
       {{"Calme", "Calme"},        {"Paisible", "Paisible"},
        {"Serein", "Sereine"},     {"Pur", "Pure"},
        {"Limpide", "Limpide"},    {"Apaisé", "Apaisée"},
        {"Suspendu", "Suspendue"}, {"Lent", "Lente"},
        {"Profond", "Profonde"},   {"Clair", "Claire"},
        {"Infini", "Infinie"},     {"Blanc", "Blanche"},
        {"Léger", "Légère"},       {"Silencieux", "Silencieuse"},
        {"Flottant", "Flottante"}, {"Tiède", "Tiède"},
        {"Immobile", "Immobile"},  {"Doux", "Douce"},
        {"Lumineux", "Lumineuse"}, {"Vaporeux", "Vaporeuse"}},
       {"du Matin",      "de la Forêt",    "des Cimes",     "sous la Lune",       "d'Eau Vive",
        "du Lac",        "des Hauteurs",   "de Kyoto",      "au Bord de l'Étang", "de l'Aube",
        "du Jardin Zen", "en Apesanteur",  "des Montagnes", "sur l'Eau",          "des Dunes",
        "du Soir",       "au Fil du Vent", "des Étoiles",   "du Printemps",       "à Marée Basse"}},
      // Chill downtempo
      {{{"Après-midi", M}, {"Hamac", M},    {"Nuage", M},      {"Dimanche", M}, {"Canapé", M},
        {"Thé", M},        {"Vinyle", M},   {"Rayon", M},      {"Balcon", M},   {"Répit", M},
        {"Sieste", F},     {"Pause", F},    {"Fenêtre", F},    {"Douceur", F},  {"Lumière", F},
        {"Terrasse", F},   {"Flânerie", F}, {"Parenthèse", F}, {"Lenteur", F},  {"Couleur", F}},
       {{"Doux", "Douce"},
        {"Lent", "Lente"},
        {"Tranquille", "Tranquille"},
        {"Paresseux", "Paresseuse"},
        {"Tiède", "Tiède"},
        {"Moelleux", "Moelleuse"},
        {"Cotonneux", "Cotonneuse"},
        {"Ensoleillé", "Ensoleillée"},
        {"Léger", "Légère"},
        {"Rêveur", "Rêveuse"},
        {"Distrait", "Distraite"},
        {"Orangé", "Orangée"},
        {"Flou", "Floue"},
        {"Détendu", "Détendue"},
        {"Tendre", "Tendre"},
        {"Suspendu", "Suspendue"},
        {"Caressant", "Caressante"},
        {"Nonchalant", "Nonchalante"},
        {"Sucré", "Sucrée"},
        {"Pastel", "Pastel"}},
       {"du Premier Jour",   "au Soleil",
        "au Fil de l'Eau",   "de Juillet",
        "sur les Toits",     "au Ralenti",
        "de Fin d'Été",      "au Bord de l'Eau",
        "en Roue Libre",     "du Dernier Été",
        "au Jardin",         "de Mai",
        "sous les Tilleuls", "à l'Ombre des Platanes",
        "au Bord du Canal",  "de Septembre",
        "à Mi-voix",         "des Beaux Jours",
        "en Demi-teinte",    "du Week-end"}},
      // Indie pop
      {{{"Boulevard", M}, {"Refrain", M},   {"Vélo", M},      {"Printemps", M},  {"Ticket", M},
        {"Polaroïd", M},  {"Éclat", M},     {"Carrousel", M}, {"Été", M},        {"Sourire", M},
        {"Vitrine", F},   {"Balade", F},    {"Course", F},    {"Bicyclette", F}, {"Fête", F},
        {"Guirlande", F}, {"Étincelle", F}, {"Avenue", F},    {"Cerise", F},     {"Rengaine", F}},
       {{"Vif", "Vive"},
        {"Pétillant", "Pétillante"},
        {"Joyeux", "Joyeuse"},
        {"Léger", "Légère"},
        {"Acidulé", "Acidulée"},
        {"Solaire", "Solaire"},
        {"Rose", "Rose"},
        {"Insouciant", "Insouciante"},
        {"Coloré", "Colorée"},
        {"Pressé", "Pressée"},
        {"Électrique", "Électrique"},
        {"Sucré", "Sucrée"},
        {"Lumineux", "Lumineuse"},
        {"Fou", "Folle"},
        {"Rêveur", "Rêveuse"},
        {"Ensoleillé", "Ensoleillée"},
        {"Espiègle", "Espiègle"},
        {"Moderne", "Moderne"},
        {"Radieux", "Radieuse"},
        {"Étourdi", "Étourdie"}},
       {"du Samedi",       "en Ville",
        "au Marché",       "de la Rue Commerçante",
        "à Contre-jour",   "de Mai",
        "sur les Quais",   "du Passage",
        "des Galeries",    "au Coin de la Rue",
        "de Juin",         "à Toute Allure",
        "sous les Néons",  "des Soldes",
        "au Centre-ville", "en Couleurs",
        "de la Place",     "du Matin",
        "à Montmartre",    "en Plein Air"}},
      // Elegant lounge
      {{{"Hôtel", M},   {"Palace", M},   {"Lustre", M},    {"Salon", M},     {"Marbre", M},
        {"Piano", M},   {"Escalier", M}, {"Champagne", M}, {"Foyer", M},     {"Bal", M},
        {"Rotonde", F}, {"Galerie", F},  {"Soie", F},      {"Perle", F},     {"Valse", F},
        {"Suite", F},   {"Élégance", F}, {"Verrière", F},  {"Orangerie", F}, {"Colonnade", F}},
       {{"Grand", "Grande"},
        {"Doré", "Dorée"},
        {"Impérial", "Impériale"},
        {"Velouté", "Veloutée"},
        {"Raffiné", "Raffinée"},
        {"Majestueux", "Majestueuse"},
        {"Ancien", "Ancienne"},
        {"Précieux", "Précieuse"},
        {"Lumineux", "Lumineuse"},
        {"Solennel", "Solennelle"},
        {"Nacré", "Nacrée"},
        {"Royal", "Royale"},
        {"Feutré", "Feutrée"},
        {"Gracieux", "Gracieuse"},
        {"Discret", "Discrète"},
        {"Ivoire", "Ivoire"},
        {"Secret", "Secrète"},
        {"Noble", "Noble"},
        {"Intemporel", "Intemporelle"},
        {"Opulent", "Opulente"}},
       {"de Monte-Carlo", "du Majestic",      "de la Riviera",      "à Deauville",      "des Années Folles",
        "du Palais",      "sur la Croisette", "de Vienne",          "au Crépuscule",    "du Casino",
        "de Biarritz",    "de l'Opéra",       "en Habit de Soirée", "des Grands Soirs", "à l'Heure du Thé",
        "de Cannes",      "du Belvédère",     "au Clair de Lune",   "de Saint-Moritz",  "de Gala"}},
      // Electronic energy
      {{{"Élan", M},    {"Rythme", M},    {"Circuit", M}, {"Éclair", M},  {"Néon", M},
        {"Laser", M},   {"Battement", M}, {"Voltage", M}, {"Signal", M},  {"Sprint", M},
        {"Énergie", F}, {"Impulsion", F}, {"Vitesse", F}, {"Onde", F},    {"Fréquence", F},
        {"Cadence", F}, {"Lumière", F},   {"Spirale", F}, {"Turbine", F}, {"Vague", F}},
       {{"Électrique", "Électrique"},
        {"Rapide", "Rapide"},
        {"Vif", "Vive"},
        {"Brûlant", "Brûlante"},
        {"Magnétique", "Magnétique"},
        {"Lumineux", "Lumineuse"},
        {"Infini", "Infinie"},
        {"Intense", "Intense"},
        {"Sauvage", "Sauvage"},
        {"Numérique", "Numérique"},
        {"Cosmique", "Cosmique"},
        {"Fulgurant", "Fulgurante"},
        {"Éclatant", "Éclatante"},
        {"Ardent", "Ardente"},
        {"Nocturne", "Nocturne"},
        {"Métallique", "Métallique"},
        {"Supersonique", "Supersonique"},
        {"Radieux", "Radieuse"},
        {"Invincible", "Invincible"},
        {"Hypnotique", "Hypnotique"}},
       {"de Minuit",       "sans Fin",       "en Haute Tension", "du Centre-ville", "à Plein Régime",
        "des Gratte-ciel", "en Orbite",      "sur la Piste",     "du Futur",        "à Contre-courant",
        "de Berlin",       "en Apesanteur",  "des Stroboscopes", "au Sommet",       "de l'Aube",
        "en Boucle",       "du Samedi Soir", "à l'Infini",       "des Étoiles",     "en Plein Cœur"}},
      // Deep house
      {{{"Groove", M}, {"Velours", M}, {"Rivage", M},  {"Néon", M},   {"Horizon", M},
        {"Reflet", M}, {"Écho", M},    {"Tempo", M},   {"Miroir", M}, {"Battement", M},
        {"Nuit", F},   {"Heure", F},   {"Ombre", F},   {"Lueur", F},  {"Profondeur", F},
        {"Rue", F},    {"Marée", F},   {"Chaleur", F}, {"Avenue", F}, {"Pulsation", F}},
       {{"Profond", "Profonde"},
        {"Tardif", "Tardive"},
        {"Nocturne", "Nocturne"},
        {"Sombre", "Sombre"},
        {"Feutré", "Feutrée"},
        {"Chaud", "Chaude"},
        {"Lent", "Lente"},
        {"Hypnotique", "Hypnotique"},
        {"Urbain", "Urbaine"},
        {"Bleu", "Bleue"},
        {"Souterrain", "Souterraine"},
        {"Velouté", "Veloutée"},
        {"Magnétique", "Magnétique"},
        {"Ambré", "Ambrée"},
        {"Secret", "Secrète"},
        {"Suave", "Suave"},
        {"Indigo", "Indigo"},
        {"Lointain", "Lointaine"},
        {"Envoûtant", "Envoûtante"},
        {"Mystérieux", "Mystérieuse"}},
       {"de Minuit",          "sur les Toits",    "du Port",       "après Minuit",        "en Sous-sol",
        "de la Ville",        "au Bord du Quai",  "des Docks",     "sous les Réverbères", "de Berlin",
        "du Dernier Métro",   "en Bord de Seine", "à Ibiza",       "de l'Aube",           "sur la Terrasse",
        "des Nuits Blanches", "à Marseille",      "au Crépuscule", "de Pigalle",          "en Ville"}},
      // Smooth R&B
      {{{"Velours", M},    {"Soupir", M},   {"Satin", M},  {"Baiser", M},    {"Slow", M},
        {"Frisson", M},    {"Regard", M},   {"Désir", M},  {"Murmure", M},   {"Parfum", M},
        {"Caresse", F},    {"Aube", F},     {"Soie", F},   {"Tendresse", F}, {"Promesse", F},
        {"Confidence", F}, {"Étreinte", F}, {"Flamme", F}, {"Lueur", F},     {"Douceur", F}},
       {{"Soyeux", "Soyeuse"},
        {"Tendre", "Tendre"},
        {"Brûlant", "Brûlante"},
        {"Secret", "Secrète"},
        {"Sensuel", "Sensuelle"},
        {"Lent", "Lente"},
        {"Doux", "Douce"},
        {"Intime", "Intime"},
        {"Chaud", "Chaude"},
        {"Velouté", "Veloutée"},
        {"Ambré", "Ambrée"},
        {"Profond", "Profonde"},
        {"Nocturne", "Nocturne"},
        {"Caressant", "Caressante"},
        {"Langoureux", "Langoureuse"},
        {"Magnétique", "Magnétique"},
        {"Pourpre", "Pourpre"},
        {"Suave", "Suave"},
        {"Fiévreux", "Fiévreuse"},
        {"Éternel", "Éternelle"}},
       {"de Minuit",        "à Deux",         "sous la Lune",     "du Dimanche Soir",
        "en Cachette",      "au Ralenti",     "de Brooklyn",      "des Amoureux",
        "à la Nuit Tombée", "après la Pluie", "de l'Heure Bleue", "au Creux de la Nuit",
        "du Premier Soir",  "à Mi-mots",      "de Harlem",        "sur le Toit",
        "à Fleur de Peau",  "de Juillet",     "au Clair de Lune", "dans le Noir"}},
      // Dream pop
      {{{"Rêve", M},    {"Voyage", M},  {"Mirage", M},  {"Écho", M},    {"Nuage", M},
        {"Songe", M},   {"Reflet", M},  {"Horizon", M}, {"Océan", M},   {"Sillage", M},
        {"Brume", F},   {"Étoile", F},  {"Aurore", F},  {"Vague", F},   {"Comète", F},
        {"Mémoire", F}, {"Lumière", F}, {"Planète", F}, {"Chimère", F}, {"Dérive", F}},
       {{"Lointain", "Lointaine"},
        {"Brumeux", "Brumeuse"},
        {"Flottant", "Flottante"},
        {"Éthéré", "Éthérée"},
        {"Irisé", "Irisée"},
        {"Fané", "Fanée"},
        {"Suspendu", "Suspendue"},
        {"Infini", "Infinie"},
        {"Pâle", "Pâle"},
        {"Lent", "Lente"},
        {"Bleu", "Bleue"},
        {"Endormi", "Endormie"},
        {"Silencieux", "Silencieuse"},
        {"Translucide", "Translucide"},
        {"Céleste", "Céleste"},
        {"Secret", "Secrète"},
        {"Vaporeux", "Vaporeuse"},
        {"Perdu", "Perdue"},
        {"Mélancolique", "Mélancolique"},
        {"Diaphane", "Diaphane"}},
       {"d'Été",         "sous l'Eau",   "en Apesanteur",  "des Marées",       "au Bout du Monde",
        "de Minuit",     "sans Retour",  "dans le Ciel",   "de Velours",       "du Large",
        "à Contre-jour", "des Lucioles", "en Technicolor", "de Verre",         "du Soir",
        "au Ralenti",    "de l'Aube",    "d'Ailleurs",     "en Noir et Blanc", "de Septembre"}},
  };
  // at() throws std::out_of_range for a style beyond the table instead of reading past its end.
  return kWords.at(static_cast<size_t>(style));
}

// Counts the two-part titles: noun with adjective, plus noun with complement. The jazz café lists
// hold 20 entries each, so this is 400 + 400 = 800. The same total is nouns times (adjectives +
// complements), which is what lets composition_title() treat the two remaining lists as one longer
// list.
uint64_t short_count(const Words& w) {
  return w.nouns.size() * w.adjectives.size() + w.nouns.size() * w.complements.size();
}
// Every noun with every adjective and every complement: 20 * 20 * 20 = 8000 for the jazz café.
uint64_t long_count(const Words& w) { return w.nouns.size() * w.adjectives.size() * w.complements.size(); }

// A bijection of 0 .. n-1 that scatters neighbours, so consecutive seeds do not share their noun.
uint64_t scatter(uint64_t i, uint64_t n) {
  // Being coprime with n is what makes the mapping one-to-one: if two indices gave the same i * a
  // modulo n, they would have to be equal. A shared factor would make some titles repeat and
  // others unreachable. For n = 800 the search starts at 407, which already fits; for n = 10 it
  // starts at 12 and moves on to 13.
  uint64_t a = n / 2 + 7;  // a multiplier near the middle, coprime with n
  while (std::gcd(a, n) != 1) ++a;
  // The added n / 3 only shifts the whole sequence, so index 0 does not map to itself and the
  // first seed does not simply get the first entry of each list. For n = 800, index 0 gives 266
  // and index 1 gives 407 + 266 = 673. With i below n, the product stays far inside 64 bits for
  // lists of this size.
  return (i * a + n / 3) % n;
}

// Called for both title lengths, so the gender rule sits in one place.
std::string_view agree(const Adjective& a, const Noun& n) { return n.feminine ? a.feminine : a.masculine; }

}  // namespace

// The number of seeds after which a style's titles start again: 800 + 8000 = 8800 for the jazz
// café. It counts combinations of list entries, so it equals the number of different titles only
// while no list repeats an entry.
uint64_t title_count(Style style) {
  const Words& w = words(style);
  return short_count(w) + long_count(w);
}

// Maps a seed to a title without storing anything, so uniqueness rests on the seeds: two that
// differ by a multiple of title_count() get the same title. In the jazz café, seeds 1 to 800 give
// two-part titles and 801 to 8800 three-part ones, and seed 8801 gives the title of seed 1 again.
std::string composition_title(Style style, uint64_t seed) {
  const Words& w = words(style);
  const uint64_t nouns = w.nouns.size();
  const uint64_t shorts = short_count(w);
  // Seeds count from 1. Seed 0 is treated like seed 1, because subtracting from an unsigned zero
  // would wrap round to the largest value and pick an arbitrary title.
  uint64_t i = (seed == 0 ? 0 : seed - 1) % title_count(style);
  std::string title;
  // The short titles are used up before the first long one appears.
  if (i < shorts) {
    // Scattered within the short titles only, so the result stays below shorts and the divisions
    // that follow stay inside the lists.
    i = scatter(i, shorts);
    // The noun is the fastest-changing digit of the index. As shorts is a multiple of the noun
    // count, and the multiplier shares no factor with it, consecutive short titles step through
    // the nouns evenly: with 407 and 20 nouns each seed moves 7 places on, and 20 seeds in a row
    // meet every noun once.
    const Noun& noun = w.nouns[i % nouns];
    // The other digit, running from 0 to adjectives + complements - 1. In the jazz café, seed 1
    // scatters to 266, which is noun 6 and rest 13.
    const uint64_t rest = i / nouns;
    title = std::string(noun.word) + " ";
    // The low values of rest stand for adjectives: rest 13 with noun 6 gives "Tempo Ancien".
    if (rest < w.adjectives.size()) {
      title += agree(w.adjectives[rest], noun);
    } else {
      // The values above the adjectives stand for complements, so their count is taken off first.
      // Seed 2 scatters to 673, which is noun 13 and rest 33, hence complement 13: "Note du
      // Faubourg".
      title += w.complements[rest - w.adjectives.size()];
    }
    return title;
  }
  // The short titles are subtracted first, so the long ones have their own index from 0. scatter()
  // is one-to-one only for inputs below its n, and without the subtraction two seeds could meet on
  // the same title.
  i = scatter(i - shorts, long_count(w));
  // From here the index is read as a number of three digits: noun, then adjective, then
  // complement, the noun changing fastest. Seed 801 scatters from 0 to 2666 in the jazz café, and
  // 2666 % 20 picks noun 6, "Tempo".
  const Noun& noun = w.nouns[i % nouns];
  // Dividing by the noun count removes the first digit, and the remainder by the adjective count
  // reads the second: 2666 / 20 = 133, and 133 % 20 = 13, "Ancien".
  const Adjective& adjective = w.adjectives[(i / nouns) % w.adjectives.size()];
  // No remainder is needed for the last digit: the index is below the product of the three sizes,
  // so the quotient is below the number of complements. Here 133 / 20 = 6, "de la Butte".
  const std::string_view complement = w.complements[i / nouns / w.adjectives.size()];
  // Seed 801 thus gives "Tempo Ancien de la Butte". Seed 802 scatters to 6673 and gives "Note
  // Ancienne du Marais", the adjective following the feminine noun. Entries are joined whole and
  // never cut, so accented letters of several bytes stay intact.
  return std::string(noun.word) + " " + std::string(agree(adjective, noun)) + " " + std::string(complement);
}

}  // namespace audiogen
