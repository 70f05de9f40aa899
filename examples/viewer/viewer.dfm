object ViewerForm: TViewerForm
  Caption = 'Lumivane viewer - drag to rotate, wheel to zoom, Space animates, S saves, P prints, Esc quits'
  ClientWidth = 640
  ClientHeight = 480
  Position = poScreenCenter
  KeyPreview = True
  OnClose = FormClose
  OnKeyDown = FormKeyDown
  OnKeyPress = FormKeyPress
  OnMouseWheel = FormMouseWheel
  object Model: TOpenGL
    Align = alClient
    Color = $00402010
    ColorUsedForBackground = True
    GLDepthBits = 24
    OnGLInit = ModelGLInit
    OnGLPaint = ModelGLPaint
    OnMouseDown = ModelMouseDown
    OnMouseMove = ModelMouseMove
    OnMouseUp = ModelMouseUp
  end
  object Animation: TTimer
    Interval = 16
    OnTimer = AnimationTimer
  end
end
