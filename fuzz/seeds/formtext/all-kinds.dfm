inherited Kinds: TKinds [1]
  I = -70000
  H = $7FFFFFFFFFFFFFFF
  E = 3.141592653589793239
  T = 1e-4000
  S = 0.5s
  C = 12.3456c
  D = 45000.25d
  Str = 'it''s'#9'x'#1047#55357#56832
  Id = Form1.Action1
  B = True
  F = false
  N = nil
  Set = [a, b]
  Empty = []
  L = (
    1
    'two'
    (
      3)
    <>)
  Bin = {00FF10}
  Col = <
    item [2]
      X = 1
      Sub = <
        item
        end>
    end
    item
    end>
  object TNoName
  end
  inline Frame: TFrame
  end
end
