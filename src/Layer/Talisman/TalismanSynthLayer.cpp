// The synthesis screen's list, target, pieces, particles and request 53.
#include "Layer/Talisman/TalismanSynthLayer.h"

#include "Layer/Alert/AlertLayout.h"
#include "Layer/Refine/CellFocus.h"
#include "Layer/Refine/RefineMgr.h"
#include "Layer/Talisman/TalismanMgr.h"
#include "Layer/Talisman/TalismanPieceBrief.h"
#include "common/CardFactory.h"
#include "common/PlayerMgr.h"
#include "common/ToolFuncs/CardInfo.h"
#include "common/ToolFuncs/UIHelper.h"
#include "conf/Constant.h"
#include "conf/Document.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "socket/Command.h"
#include "socket/socketInit.h"

namespace {
// Lets the player pick a talisman, see its four pieces and ask the server to make it. m_curTarget
// is the shared state: init or selectTarget sets it, and refresh redraws the picture, piece
// counts, colour counts and particles from it and from PlayerMgr. synthesise sends the request,
// and onSynthesised updates the player's data before it redraws. An empty target is allowed
// throughout, and the actions that need one then do nothing.
constexpr int kDescFontSize = 14;
// A piece's id is its talisman's id times 10 plus its slot from 1 to 4, so talisman 301 has pieces
// 3011 to 3014.
constexpr int kPieces = 4, kColours = 4;
eng::ui::Text* textOf(eng::ui::Widget* root, const std::string& name) { return root->find<eng::ui::Text>(name); }
}  // namespace

eng::Ptr<TalismanSynthLayer> TalismanSynthLayer::create(std::optional<int> pieceId) {
  auto layer = eng::make<TalismanSynthLayer>();
  layer->init(pieceId);
  return layer;
}

TalismanSynthLayer::TalismanSynthLayer() {
  setName("TalismanSynthLayer");
  m_widget = AlertLayout::load(kLayoutFile);
  addChild(m_widget);
  m_widget->find<eng::ui::Widget>("Close_Btn")->addTouchEventListener(AlertLayout::onEnded([this] {
    eng::Ptr<TalismanSynthLayer> keep(this);
    // onExit tells the manager as well, which covers the layer leaving the scene by a way other
    // than this button.
    TalismanMgr::getInstance().forgetSynth(this);
    removeFromParent();
  }));
  m_widget->find<eng::ui::Widget>("Merge_Btn")->addTouchEventListener(AlertLayout::onEnded([this] { synthesise(); }));
  m_widget->find<eng::ui::Widget>("Refine_Btn")->addTouchEventListener(AlertLayout::onEnded([this] {
    addChild(RefineMgr::createRefineLayer(RefineMgr::RefineType::Talisman), TalismanMgr::kFrontZ);
  }));
  m_widget->find<eng::ui::Widget>("Package_Btn")->addTouchEventListener(AlertLayout::onEnded([this] {
    TalismanMgr::getInstance().openPackage(this);
  }));
  m_widget->find<eng::ui::Widget>("Rob_Btn")->addTouchEventListener(CellFocus::tabTouch([this](eng::ui::Widget*) {
    // Robbing is opened for the target's first piece, for example 3011 for talisman 301.
    if (m_curTarget) TalismanMgr::getInstance().toggleToRob(m_curTarget->Id * 10 + 1);
  }));
  for (int i = 1; i <= kPieces; ++i) {
    auto* cell = m_widget->find<eng::ui::Widget>("Item_Node_" + std::to_string(i));
    cell->setTouchEnabled(true);
    // The slot is captured rather than a piece id, so openPieceBrief works out the id from the
    // target at the time of the touch and the listener need not change with the target.
    cell->addTouchEventListener(AlertLayout::onEnded([this, i] { openPieceBrief(i); }));
  }
}

// The default talisman is used only when no piece id is given; a piece id whose talisman has no
// row leaves the target empty. Run it once per layer, because buildList takes the model cell out
// of the layout and buildDesc adds its line each time.
void TalismanSynthLayer::init(std::optional<int> pieceId) {
  m_talismanList = CardFactory::getInstance().getAllTalisman();
  m_curTarget.reset();
  if (pieceId) {
    if (const conf::FaBaoRow* row = conf::FaBao::row(CardInfo::getWholeCardId(*pieceId))) m_curTarget = *row;
  } else if (const conf::FaBaoRow* first = CardFactory::getInstance().getDefaultTalisman()) {
    m_curTarget = *first;
  }
  buildList();
  buildDesc();
  refresh();
}

void TalismanSynthLayer::onExit() {
  // Tells onSynthesised not to redraw when a reply arrives after the layer has left.
  m_left = true;
  TalismanMgr::getInstance().forgetSynth(this);
  eng::Layer::onExit();
}

void TalismanSynthLayer::buildList() {
  auto* list = m_widget->find<eng::ui::ListView>("Talisman_List");
  // The reference is taken before the cell is detached, since the parent may hold the only other
  // one. It must last until every row has been cloned.
  eng::Ptr<eng::ui::Widget> model(m_widget->find<eng::ui::Widget>("Model_Cell"));
  model->removeFromParent(false);
  for (const conf::FaBaoRow& row : m_talismanList) {
    eng::Ptr<eng::ui::Widget> cell = model->clone();
    UIHelper::loadItemIcon(cell->find<eng::ui::ImageView>("Item_Frame"), cell->find<eng::ui::ImageView>("Item_Icon"),
                           row.Id, 1);
    textOf(cell.get(), "Name_Label")->setString(row.Name);
    const int id = row.Id;
    cell->setTouchEnabled(true);
    cell->addTouchEventListener(AlertLayout::onEnded([this, id] { selectTarget(id); }));
    list->pushBackCustomItem(cell);
  }
}

void TalismanSynthLayer::buildDesc() {
  auto* bg = m_widget->find<eng::ui::Widget>("Desc_Bg");
  UIHelper::Nodes parts;
  for (const Document::Segment& s : Document::TipsMsg::TalismanSynthDesc) {
    auto label = eng::ui::Text::create(std::string(s.Str), std::string(Constant::TEXT_CONFIG::FONT_NAME), kDescFontSize);
    // A segment without a colour keeps the label's default.
    if (s.Color) label->setTextColor(UIHelper::textColor(*s.Color));
    parts.push_back(label);
  }
  auto line = UIHelper::wrapLinearHorizonNodes(0, parts);
  line->setName("Synth_Desc_Line");
  line->setPosition(bg->getContentSize().width / 2, bg->getContentSize().height / 2);
  bg->addChild(line);
}

// Choosing the current target again returns early, so its particles are not restarted. An id
// without a row keeps the old target.
void TalismanSynthLayer::selectTarget(int talismanId) {
  if (m_curTarget && m_curTarget->Id == talismanId) return;
  if (const conf::FaBaoRow* row = conf::FaBao::row(talismanId)) m_curTarget = *row;
  refresh();
}

// Reads everything afresh, so it can be called after any change of target or of the player's data.
// Without a target the name is emptied, the picture, frames and piece counts are hidden, and every
// colour count is 0.
void TalismanSynthLayer::refresh() {
  PlayerMgr& model = PlayerMgr::getInstance();
  textOf(m_widget.get(), "Target_Name_Label")->setString(m_curTarget ? m_curTarget->Name : std::string());
  auto* picture = m_widget->find<eng::ui::ImageView>("Synth_Target_Img");
  picture->setVisible(m_curTarget.has_value());
  if (m_curTarget)
    if (auto big = CardInfo::getCardBigPicName(m_curTarget->Id)) picture->loadTexture(*big);
  for (int i = 1; i <= kPieces; ++i) {
    auto* cell = m_widget->find<eng::ui::Widget>("Item_Node_" + std::to_string(i));
    auto* frame = cell->find<eng::ui::ImageView>("Item_Frame");
    auto* num = textOf(cell, "Num_Label");
    frame->setVisible(m_curTarget.has_value());
    num->setVisible(m_curTarget.has_value());
    if (!m_curTarget) continue;
    const int piece = m_curTarget->Id * 10 + i;
    UIHelper::loadItemIcon(frame, frame->find<eng::ui::ImageView>("Item_Icon"), piece);
    num->setString(std::to_string(model.getTalismanPieceNum(piece)));
    cell->setTag(piece);
  }
  textOf(m_widget.get(), "Price_Label")->setString(std::to_string(Constant::TalismanSynthPrice));
  for (int c = 1; c <= kColours; ++c) {
    int owned = 0;
    if (m_curTarget)
      for (TalismanData* t : model.getTalismanArr())
        if (t->Id == m_curTarget->Id && t->Color == c) ++owned;
    auto* quality = m_widget->find<eng::ui::Widget>("Quality_Name_Label_" + std::to_string(c));
    textOf(quality, "Num_Label")->setString(std::to_string(owned));
  }
  replaceParticles();
}

void TalismanSynthLayer::replaceParticles() {
  // The old effects go first and their pointers are cleared, so a change of target never stacks
  // effects and an empty target leaves none.
  if (m_particleBg) m_particleBg->removeFromParent();
  if (m_floatStar) m_floatStar->removeFromParent();
  m_particleBg = nullptr;
  m_floatStar = nullptr;
  if (!m_curTarget) return;
  auto* frame = m_widget->find<eng::ui::Widget>("Synth_Frame");
  auto* picture = m_widget->find<eng::ui::ImageView>("Synth_Target_Img");
  // This position is reused for children of Synth_Frame, so it fits only while the picture is a
  // direct child of that frame.
  const eng::Vec2 at = picture->getPosition();
  const CardInfo::SynthParticle files = CardInfo::getTalismanSynthParticle(m_curTarget->Id);
  m_particleBg = eng::ParticleSystem::create(files.ParticeBg);
  m_particleBg->setPosition(at.x, at.y);
  m_particleBg->setScale(kParticleScale);
  frame->addChild(m_particleBg);
  m_floatStar = eng::ParticleSystem::create(files.FloatStar);
  // Half the picture's height lower than the other effect: a picture at y 300 and 200 high puts it
  // at y 200.
  m_floatStar->setPosition(at.x, at.y - picture->getContentSize().height / 2);
  m_floatStar->setScale(kParticleScale);
  frame->addChild(m_floatStar, 2);
}

void TalismanSynthLayer::openPieceBrief(int slot) {
  if (!m_curTarget) return;
  addChild(TalismanPieceBrief::create(m_curTarget->Id * 10 + slot), TalismanMgr::kFrontZ);
}

void TalismanSynthLayer::synthesise() {
  if (!m_curTarget) return;
  const int id = m_curTarget->Id;
  // Keeps the layer alive until the reply, so the player's pieces are updated even if the screen
  // was closed meanwhile. No piece is taken before then.
  eng::Ptr<TalismanSynthLayer> self(this);
  socketInit::new_({{"c", Command::TalismanSynth}, {"p", {{"Id", id}}}},
                   [self](const nlohmann::json& reply) { self->onSynthesised(reply); });
}

void TalismanSynthLayer::onSynthesised(const nlohmann::json& reply) {
  PlayerMgr& model = PlayerMgr::getInstance();
  TalismanData* made = model.setTalismanData(reply);
  // The Id of the talisman made comes before the current target, because the player may have
  // chosen another target while waiting.
  const int id = made && made->Id ? *made->Id : (m_curTarget ? m_curTarget->Id : 0);
  // One piece of each slot is used up: 3011, 3012, 3013 and 3014 for talisman 301.
  for (int i = 1; i <= kPieces; ++i) model.subTalismanPieceNum(id * 10 + i, 1);
  if (made) {
    // A talisman without a colour is worded as colour 1, and a colour without a word gives an
    // empty one.
    const std::string_view* word = Document::TalismanQuality.find(made->Color.value_or(1));
    UIHelper::showAlertBar(Document::format(Document::TalismanSynthSuccess, word ? *word : std::string_view(),
                                            CardInfo::getCardName(id)));
  }
  // Only the redraw depends on the screen still being there; the data and the message above do
  // not.
  if (m_left || !getParent()) return;
  refresh();
}
